#include "shell/learn/learn_panel.hpp"

#include "shell/app_host.hpp"
#include "shell/article_text.hpp"
#include "shell/card_picture.hpp"
#include "shell/learn/learn_parts.hpp"
#include "shell/view_operations.hpp"
#include "ui/palette.hpp"

namespace shell::learn {

LearnPanel::LearnPanel(gui::Context<LearnPanel>& cx) : LearnPanel(cx, LearnedGuides()) {}

LearnPanel::LearnPanel(gui::Context<LearnPanel>& cx, LearnedGuides read_guides)
    : read_guides(std::move(read_guides)) {
    auto [input, subscription] = wire_search_input(cx);
    search_input = std::move(input);
    search_subscription = std::move(subscription);
}

std::vector<Article> guide_list(gui::App& app) {
    const auto host = app_host(app);
    const AppContent* content = host ? host->content() : nullptr;
    if (content == nullptr) return {};
    const std::vector<Article> articles = content->articles();
    return group_articles(articles);
}

void open_guide(LearnPanel& panel, std::string id, gui::Context<LearnPanel>& cx) {
    panel.read_guides.mark_completed(id);
    panel.current_guide = std::move(id);
    *panel.guide_scroll = true;
    cx.notify();
}

void close_guide(LearnPanel& panel, gui::Context<LearnPanel>& cx) {
    panel.current_guide.reset();
    cx.notify();
}

bool guide_read(LearnPanel& panel, const std::string& id) {
    return panel.read_guides.learned_guides().contains(id);
}

std::shared_ptr<const gui::Image> guide_picture(LearnPanel& panel, const Article& guide) {
    if (guide.picture.empty()) return nullptr;
    const std::string id = guide.id.str();
    if (const auto it = panel.guide_pictures.find(id); it != panel.guide_pictures.end()) return it->second;
    auto picture = decode_picture(guide.picture);
    panel.guide_pictures.emplace(id, picture);
    return picture;
}

gui::AnyElement LearnPanel::render(gui::Window& window, gui::Context<LearnPanel>& cx) {
    gui::App& app = cx.app();
    const std::vector<Article> guides = guide_list(app);
    const LearnFrame frame{*this, cx.weak_entity(), window, app, ui::ui_palette(app), guides};
    if (current_guide) {
        for (std::size_t i = 0; i < guides.size(); ++i) {
            if (guides[i].id.view() == *current_guide) return guide_view(guides[i], i, frame);
        }
    }
    return list_page(frame);
}

}  // namespace shell::learn

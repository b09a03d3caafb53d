#include "shell/home/start_search.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/style.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/home/home_sections.hpp"
#include "shell/home/start_actions.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/components/empty.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

void by_score(std::vector<StartHit>& hits, std::size_t from) {
    std::stable_sort(hits.begin() + static_cast<std::ptrdiff_t>(from), hits.end(),
                     [](const StartHit& a, const StartHit& b) { return a.hit.score > b.hit.score; });
}

void add_card_hits(std::vector<StartHit>& hits, const std::vector<StartCard>& cards, HitGroup group,
                   std::string_view query) {
    const std::size_t from = hits.size();
    auto rows = preset_rows(cards, query);
    while (auto hit = rows.next()) {
        const StartCard& card = cards[hit->index];
        hits.push_back({group, std::move(*hit), card.icon, card.action});
    }
    by_score(hits, from);
}

std::string_view group_title(HitGroup group) {
    const auto& texts = texts::HomeCatalogue::current();
    switch (group) {
        case HitGroup::Task:
            return texts.tasks_title;
        case HitGroup::Template:
            return texts.nav_templates;
        case HitGroup::File:
            break;
    }
    return texts.your_files_title;
}

gui::AnyElement hit_row(const StartHit& hit, std::size_t number, const HomeFrame& frame) {
    const ui::UiPalette& palette = frame.palette;
    auto row = focusable(gui::div(), gui::ElementId("hit-" + std::to_string(number)), gui::Role::Button,
                         hit.hit.title, palette, frame.window, frame.cx.app())
                   .flex()
                   .flex_row()
                   .items_center()
                   .h(gui::px(44))
                   .p_x(gui::px(8))
                   .gap(gui::px(10))
                   .rounded(6)
                   .hover(gui::style().bg(palette.hover))
                   .child(gui_kit::icon(hit.group == HitGroup::File ? std::string("icons/file-text.svg")
                                                                    : icon_file(hit.icon),
                                        16)
                              .flex_none()
                              .text_color(palette.muted))
                   .child(ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                              .flex_none()
                              .text_color(palette.text)
                              .child_text(hit.hit.title))
                   .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                              .min_w(gui::px(0))
                              .shrink(1)
                              .overflow_hidden()
                              .whitespace_nowrap()
                              .text_ellipsis()
                              .text_color(palette.muted)
                              .child_text(hit.hit.subtitle));
    std::function<void(gui::Window&, gui::App&)> action;
    if (hit.group == HitGroup::File) {
        action = [path = *hit.hit.path](gui::Window& window, gui::App& app) {
            open_recent(path, window.id(), app);
        };
    } else {
        action = [card_action = hit.action](gui::Window& window, gui::App& app) {
            if (card_action) (*card_action)(window.id(), app);
        };
    }
    return activatable(std::move(row), std::move(action)).into_element();
}

}  // namespace

std::vector<StartHit> start_search_hits(const std::vector<StartCard>& tasks,
                                        const std::vector<StartCard>& presets,
                                        const std::vector<StartCard>& templates,
                                        const std::vector<std::filesystem::path>& recent,
                                        std::string_view query) {
    std::vector<StartHit> hits;
    add_card_hits(hits, tasks, HitGroup::Task, query);
    add_card_hits(hits, combine_content_items(presets, templates), HitGroup::Template, query);
    const std::size_t from = hits.size();
    auto rows = recent_rows(recent, query);
    while (auto hit = rows.next()) hits.push_back({HitGroup::File, std::move(*hit), {}, nullptr});
    by_score(hits, from);
    return hits;
}

gui::AnyElement search_results(const HomeFrame& frame, const HomeLists& lists) {
    const auto& texts = texts::HomeCatalogue::current();
    const std::string query = frame.screen.search_input.read(frame.cx.app()).text();
    const std::vector<StartHit> hits =
        start_search_hits(lists.tasks, lists.presets, lists.templates, lists.shown_recent, query);
    if (hits.empty()) {
        return ui::components::empty::EmptyState{.id = gui::ElementId("search-none"),
                                                 .title = std::string(texts.search_none_title),
                                                 .body = std::string(texts.search_none_body),
                                                 .icon = gui_kit::icon_index("icons/search.svg").value_or(0)}
            .into_element();
    }
    auto column = gui::div()
                      .id("search-results")
                      .flex()
                      .flex_col()
                      .gap(gui::px(2))
                      .margin({gui::px(24), gui::px(0), gui::px(0), gui::px(0)});
    for (std::size_t n = 0; n < hits.size(); ++n) {
        if (n == 0 || hits[n].group != hits[n - 1].group) {
            std::move(column).child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                                        .text_color(frame.palette.muted)
                                        .padding({gui::px(14), gui::px(8), gui::px(6), gui::px(8)})
                                        .child_text(std::string(group_title(hits[n].group))));
        }
        std::move(column).child(hit_row(hits[n], n, frame));
    }
    return std::move(column).into_element();
}

}  // namespace shell::home::view

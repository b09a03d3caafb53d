#include "shell/home/tests/home_fixture.hpp"

#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "shell/app_info.hpp"
#include "shell/article_text.hpp"
#include "shell/settings_store.hpp"
#include "shell/tests/app_environment.hpp"
#include "shell/view_operations.hpp"
#include "texts/language.hpp"
#include "ui/appearance.hpp"

namespace shell::home::view::testing {

HomeServices fake_services(const std::shared_ptr<FakeWork>& work) {
    HomeServices services;
    services.check_status = [work](std::filesystem::path path, HomeServices::StatusDone done, gui::App&) {
        work->checks.push_back({std::move(path), std::move(done)});
    };
    services.load_thumbnail = [work](std::filesystem::path path, ThumbnailReader,
                                     HomeServices::PictureDone done, gui::App&) {
        work->loads.push_back({std::move(path), std::move(done)});
    };
    services.reveal = [work](const std::filesystem::path& path, gui::App&) {
        work->revealed.push_back(path);
    };
    services.wall_clock = [work] { return work->now; };
    return services;
}

StartCard card(std::string id, std::string title, std::string detail, std::string keywords,
               std::string_view icon) {
    return StartCard{std::move(id),
                     std::move(title),
                     std::move(detail),
                     std::move(keywords),
                     std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
                         [](gui::WindowId, gui::App&) {}),
                     icon};
}

WindowAction TableContent::custom_size_action() const {
    if (!custom_size) return nullptr;
    return std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
        [](gui::WindowId, gui::App&) {});
}

TableContent application_lists() {
    TableContent content;
    content.task_list = {
        card("flyer", "Make a flyer", "One page to hand out or pin up.", "leaflet handout a5", "file-text"),
        card("poster", "Design a poster", "A big page with a bold picture.", "wall sign", "image"),
        card("trifold", "Make a tri-fold brochure", "A sheet folded in three panels.",
             "brochure leaflet folded", "columns-3"),
        card("menu", "Make a menu", "Dishes and prices on one page.", "restaurant cafe price list",
             "utensils-crossed"),
        card("newsletter", "Write a newsletter", "News in columns for a club.", "bulletin columns",
             "newspaper"),
        card("card", "Print business cards", "Ten cards on one sheet.", "contact visiting", "id-card"),
        card("booklet", "Make a booklet", "Folded pages stapled in the middle.", "zine pamphlet",
             "book-open"),
    };
    content.preset_list = {
        card("a4", "A4", "210.0 × 297.0 mm", "a4"),
        card("a5", "A5", "148.0 × 210.0 mm", "a5"),
        card("letter", "Letter", "8.50 × 11.00 in", "letter"),
        card("a3", "A3", "297.0 × 420.0 mm", "a3"),
        card("magazine", "Magazine", "210.0 × 280.0 mm", "magazine"),
        card("card", "Card", "85.0 × 55.0 mm", "card"),
    };
    content.template_list = {
        card("template-1", "Flyer", "148.0 × 210.0 mm, 1 page", ""),
        card("template-2", "Poster", "297.0 × 420.0 mm, 1 page", ""),
        card("template-3", "Tri-fold", "297.0 × 210.0 mm, 2 pages", ""),
        card("template-4", "Menu", "210.0 × 297.0 mm, 1 page", ""),
        card("template-5", "Newsletter", "210.0 × 297.0 mm, 4 pages", ""),
        card("template-6", "Card", "85.0 × 55.0 mm, 2 pages", ""),
        card("template-7", "Booklet", "148.0 × 210.0 mm, 8 pages", ""),
    };
    return content;
}

std::vector<Article> TableContent::articles() const {
    std::vector<Article> copies;
    for (const Article& article : article_list) copies.push_back(clone_article(article));
    return copies;
}

HomeHarness::HomeHarness(TableContent content, gui::Size size, bool welcomed) {
    host->content_ = std::move(content);
    kit = std::make_unique<gui_kit::testing::KitHarness>(
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            if (!ready) return gui::empty();
            return gui::div()
                .size_full()
                .on_key_down([this](const gui::KeyDownEvent& event, gui::Window&, gui::App&) {
                    passed_keys.push_back(event.key);
                })
                .child(gui::AnyView(screen).into_element())
                .into_element();
        },
        size);
    ui::install_theme(app());
    install_app_host(app(), host);
    if (welcomed) {
        ShellSettings answered;
        answered.welcomed = true;
        app().set_global(SettingsGlobal{std::make_shared<ShellSettingsStore>(answered)});
    }
    auto input = app().new_entity<gui_kit::InputState>(
        [&](gui::Context<gui_kit::InputState>&) { return gui_kit::InputState(app()); });
    auto tour = app().new_entity<ui::components::tour::Tour>(
        [&](gui::Context<ui::components::tour::Tour>&) { return ui::components::tour::Tour(app()); });
    screen = app().new_entity<StartScreen>(
        [&](gui::Context<StartScreen>&) { return StartScreen(input, tour, fake_services(work), app()); });
    register_start_screen_observers(screen, app());
    ready = true;
    window().focus(state().focus_handle);
    redraw();
}

HomeHarness::~HomeHarness() {
    texts::set_ui_language(texts::Language::English);
}

void HomeHarness::redraw() {
    window().refresh();
    app().run_until_idle();
}

void HomeHarness::set_search(std::string text) {
    (void)state().search_input.update(app(),
                                      [&](gui_kit::InputState& input, gui::Context<gui_kit::InputState>&) {
                                          input.set_text(std::move(text));
                                      });
    change([](StartScreen&, gui::Context<StartScreen>& cx) { cx.notify(); });
}

void HomeHarness::show(StartPage page) {
    change([page](StartScreen& s, gui::Context<StartScreen>& cx) {
        s.page = page;
        cx.notify();
    });
}

void HomeHarness::finish_checks(RecentFileStatus status) {
    // Only those asked for so far: a check asked for again queues behind them.
    std::deque<FakeWork::Check> waiting;
    waiting.swap(work->checks);
    for (auto& check : waiting) check.done(app(), status);
    app().run_until_idle();
}

std::string HomeHarness::texts_under(std::string_view id) {
    return gui_kit::testing::texts_under(window(), id);
}

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new shell::testing::AppEnvironment);

}  // namespace
}  // namespace shell::home::view::testing

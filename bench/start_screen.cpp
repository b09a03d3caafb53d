// The start screen's Home at 1400 × 880 with 20 recent files: building the element tree, and a
// whole frame (tree, layout, paint into the window's image).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "gui/headless.hpp"
#include "gui/view.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"
#include "layout/samples/sample_document.hpp"
#include "shell/app_host.hpp"
#include "shell/app_info.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/settings_store.hpp"
#include "ui/appearance.hpp"

namespace {

using shell::home::view::FileTime;
using shell::home::view::HomeServices;
using shell::home::view::RecentFileStatus;
using shell::home::view::StartScreen;

shell::StartCard card(std::string id, std::string title, std::string detail, std::string keywords) {
    return {std::move(id),
            std::move(title),
            std::move(detail),
            std::move(keywords),
            std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
                [](gui::WindowId, gui::App&) {}),
            "file-text"};
}

// The application's list sizes: seven tasks, six presets, seven templates.
struct BenchContent final : shell::AppContent {
    std::vector<std::filesystem::path> recent;
    std::string_view app_icon() const override { return "book-open"; }
    shell::AccentColor accent_color() const override { return {0.49425f, 0.83815f, 0.33922f, 1}; }
    shell::SharedText subject() const override { return "page layout"; }
    std::vector<shell::StartCard> tasks() const override {
        std::vector<shell::StartCard> list;
        for (const std::string_view id : layout::samples::sample_ids)
            list.push_back(card(std::string(id), "Make a " + std::string(id),
                                "A short description of the task.", "leaflet a5"));
        return list;
    }
    std::vector<shell::StartCard> presets() const override {
        std::vector<shell::StartCard> list;
        for (const char* id : {"a4", "a5", "letter", "a3", "magazine", "card"})
            list.push_back(card(id, id, "210.0 × 297.0 mm", id));
        return list;
    }
    shell::WindowAction custom_size_action() const override { return presets().front().action; }
    std::optional<shell::SharedText> custom_size_detail() const override { return std::nullopt; }
    std::vector<shell::StartCard> templates() const override {
        std::vector<shell::StartCard> list;
        for (int i = 1; i <= 7; ++i)
            list.push_back(
                card("template-" + std::to_string(i), "Template", "148.0 × 210.0 mm, 2 pages", ""));
        return list;
    }
    std::vector<shell::SampleEntry> samples() const override { return {}; }
    std::vector<shell::Article> articles() const override { return {}; }
    std::vector<std::filesystem::path> recent_documents(gui::App&) const override { return recent; }
    void forget_recent_document(const std::filesystem::path&, gui::App&) const override {}
    void open_documents(std::vector<std::filesystem::path>, gui::WindowId, gui::App&) const override {}
    shell::ThumbnailReader thumbnail_reader() const override { return nullptr; }
    std::optional<shell::SharedText> recent_detail(const std::filesystem::path&, gui::App&) const override {
        return std::nullopt;
    }
    bool can_open(const std::filesystem::path&) const override { return true; }
    bool offers_motion_and_mode_settings() const override { return true; }
    std::optional<shell::SharedText> intro_line(gui::WindowId, gui::App&) const override {
        return std::nullopt;
    }
};

struct BenchHost final : shell::AppHost {
    BenchContent content_;
    void request_quit(gui::App&) override {}
    bool keeps_recent_documents() const override { return true; }
    bool has_recent_documents(gui::App&) override { return true; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<shell::AppSettingsPage> extra_settings_pages() const override { return {}; }
    const shell::AppContent* content() const override { return &content_; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

// Checks and loads that answer at once, from the main queue: every file present, none with a picture.
HomeServices answering_services() {
    HomeServices services;
    services.check_status = [](std::filesystem::path, HomeServices::StatusDone done, gui::App& app) {
        app.post([done = std::move(done)](gui::App& app) {
            done(app, {RecentFileStatus::Kind::Present, FileTime{1'700'000'000, 0}});
        });
    };
    services.load_thumbnail = [](std::filesystem::path, shell::ThumbnailReader,
                                 HomeServices::PictureDone done, gui::App& app) {
        app.post([done = std::move(done)](gui::App& app) { done(app, nullptr); });
    };
    services.reveal = [](const std::filesystem::path&, gui::App&) {};
    services.wall_clock = [] { return FileTime{1'700'100'000, 0}; };
    return services;
}

struct HomeWindow {
    std::unique_ptr<gui::App> app;
    gui::Entity<StartScreen> screen;
    gui::WindowId window = 0;

    HomeWindow() {
        shell::set_app(shell::folvane_app_info());
        gui::AppOptions options;
        options.text_system = gui::headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
        options.assets = std::make_shared<gui_kit::KitAssets>();
        app = std::make_unique<gui::App>(options);
        gui_kit::init(*app);
        ui::install_theme(*app);
        auto host = std::make_shared<BenchHost>();
        for (std::size_t i = 0; i < bench::scaled(20, 4); ++i)
            host->content_.recent.push_back("/home/ana/Documents/document " + std::to_string(i) + ".qrld");
        shell::install_app_host(*app, host);
        // A user who answered the welcome sheet long ago.
        shell::ShellSettings settings;
        settings.welcomed = true;
        app->set_global(shell::SettingsGlobal{std::make_shared<shell::ShellSettingsStore>(settings)});
        auto input = app->new_entity<gui_kit::InputState>(
            [&](gui::Context<gui_kit::InputState>&) { return gui_kit::InputState(*app); });
        auto tour = app->new_entity<ui::components::tour::Tour>(
            [&](gui::Context<ui::components::tour::Tour>&) { return ui::components::tour::Tour(*app); });
        screen = app->new_entity<StartScreen>(
            [&](gui::Context<StartScreen>&) { return StartScreen(input, tour, answering_services(), *app); });
        gui::WindowOptions window_options;
        window_options.size = {1400, 880};
        window = gui_kit::open_window(*app, window_options,
                                      [this](gui::Window&, gui::App&) { return gui::AnyView(screen); });
        // The checks answered, and the frame after them.
        for (int i = 0; i < 3; ++i) {
            app->window(window)->refresh();
            app->run_until_idle();
        }
    }
};

void BM_StartScreenTree(benchmark::State& state) {
    HomeWindow home;
    gui::Window& window = *home.app->window(home.window);
    for (auto _ : state) {
        (void)home.screen.update(*home.app, [&](StartScreen& screen, gui::Context<StartScreen>& cx) {
            gui::AnyElement tree = shell::home::view::render_start_screen(screen, window, cx);
            benchmark::DoNotOptimize(tree);
        });
    }
}
BENCHMARK(BM_StartScreenTree)->Unit(benchmark::kMillisecond);

void BM_StartScreenFrame(benchmark::State& state) {
    HomeWindow home;
    gui::Window& window = *home.app->window(home.window);
    for (auto _ : state) {
        window.refresh();
        home.app->run_until_idle();
    }
}
BENCHMARK(BM_StartScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

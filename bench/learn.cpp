// The embedded learn panel at 1100 wide with twelve guides and their pictures: building the tree
// of the list page and of a guide page with the pictures decoded, and the first render with its
// twelve decodes apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "gui/headless.hpp"
#include "gui/view.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"
#include "quirel_app/editor/guides/pictures/guide_pictures.hpp"
#include "shell/app_host.hpp"
#include "shell/app_info.hpp"
#include "shell/learn/learn_panel.hpp"
#include "ui/appearance.hpp"

namespace {

using shell::learn::LearnPanel;

// Twelve guides in four groups, each with a paragraph, five steps, a tip and a picture.
struct GuideContent final : shell::AppContent {
    std::string_view app_icon() const override { return "book-open"; }
    shell::AccentColor accent_color() const override { return {0.5f, 0.8f, 0.35f, 1}; }
    shell::SharedText subject() const override { return "page layout"; }
    std::vector<shell::StartCard> tasks() const override { return {}; }
    std::vector<shell::StartCard> presets() const override { return {}; }
    shell::WindowAction custom_size_action() const override { return nullptr; }
    std::optional<shell::SharedText> custom_size_detail() const override { return std::nullopt; }
    std::vector<shell::StartCard> templates() const override { return {}; }
    std::vector<shell::SampleEntry> samples() const override { return {}; }
    std::vector<shell::Article> articles() const override {
        std::vector<shell::Article> guides;
        const char* sections[] = {nullptr, "Text and type", "Pages and layout", "Print and share"};
        const std::size_t pictured = bench::scaled(quirel_app::editor::guide_picture_count);
        for (std::size_t i = 0; i < quirel_app::editor::guide_picture_count; ++i) {
            shell::Article guide;
            guide.id = "guide-" + std::to_string(i);
            guide.title = "A guide with a title of some length " + std::to_string(i);
            guide.summary = "What the guide shows, in one sentence of about a dozen words.";
            guide.keywords = "words to search for";
            if (const char* section = sections[i / 3]) guide.section = shell::SharedText(section);
            guide.blocks.push_back({0, shell::SharedText("A paragraph of the guide with [stressed words] and "
                                                         "{key:secondary-s} in it, running on a while.")});
            std::vector<shell::SharedText> steps;
            for (int s = 0; s < 5; ++s) steps.emplace_back("Choose [the tool] and drag where it should go.");
            guide.blocks.push_back({1, std::move(steps)});
            guide.blocks.push_back({2, shell::SharedText("A tip that saves a little time.")});
            // At a small scale only the first guides carry pictures, so that the decodes stay few.
            if (i < pictured) guide.picture = quirel_app::editor::guide_picture(i);
            guides.push_back(std::move(guide));
        }
        return guides;
    }
    std::vector<std::filesystem::path> recent_documents(gui::App&) const override { return {}; }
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

struct GuideHost final : shell::AppHost {
    GuideContent content_;
    void request_quit(gui::App&) override {}
    bool keeps_recent_documents() const override { return false; }
    bool has_recent_documents(gui::App&) override { return false; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<shell::AppSettingsPage> extra_settings_pages() const override { return {}; }
    const shell::AppContent* content() const override { return &content_; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

struct LearnWindow {
    std::unique_ptr<gui::App> app;
    gui::Entity<LearnPanel> panel;
    gui::WindowId window = 0;

    LearnWindow() {
        shell::set_app(shell::folvane_app_info());
        gui::AppOptions options;
        options.text_system = gui::headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
        options.assets = std::make_shared<gui_kit::KitAssets>();
        app = std::make_unique<gui::App>(options);
        gui_kit::init(*app);
        ui::install_theme(*app);
        shell::install_app_host(*app, std::make_shared<GuideHost>());
        panel = app->new_entity<LearnPanel>([](gui::Context<LearnPanel>& cx) {
            LearnPanel made(cx, shell::LearnedGuides(std::nullopt));
            made.embedded = true;
            made.available_width = 1100;
            return made;
        });
        gui::WindowOptions window_options;
        window_options.size = {1100, 900};
        window = gui_kit::open_window(*app, window_options,
                                      [this](gui::Window&, gui::App&) { return gui::AnyView(panel); });
    }
    gui::Window& frame() { return *app->window(window); }
    void build() {
        (void)panel.update(*app, [&](LearnPanel& p, gui::Context<LearnPanel>& cx) {
            gui::AnyElement tree = p.render(frame(), cx);
            benchmark::DoNotOptimize(tree);
        });
    }
};

void BM_LearnListTree(benchmark::State& state) {
    LearnWindow learn;
    learn.build();  // the pictures decoded
    for (auto _ : state) learn.build();
}
BENCHMARK(BM_LearnListTree)->Unit(benchmark::kMillisecond);

void BM_LearnGuideTree(benchmark::State& state) {
    LearnWindow learn;
    learn.build();
    (void)learn.panel.update(*learn.app, [](LearnPanel& p, gui::Context<LearnPanel>& cx) {
        shell::learn::open_guide(p, "guide-4", cx);
    });
    learn.build();
    for (auto _ : state) learn.build();
}
BENCHMARK(BM_LearnGuideTree)->Unit(benchmark::kMillisecond);

// A new panel each time: the list's first tree with its twelve picture decodes.
void BM_LearnFirstRender(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LearnWindow learn;
        state.ResumeTiming();
        learn.build();
    }
}
BENCHMARK(BM_LearnFirstRender)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "shell/app_host.hpp"
#include "shell/learn/learn_panel.hpp"
#include "shell/tests/stub_content.hpp"

namespace shell::learn::testing {

// The application's twelve guides as its content hands them over, in the current language.
std::vector<Article> application_guides();

struct GuideContent : shell::testing::StubContent {
    std::optional<std::vector<Article>> guides;  // none: the application's
    std::vector<Article> articles() const override;
};

struct GuideHost final : AppHost {
    GuideContent content_;
    void request_quit(gui::App&) override {}
    bool keeps_recent_documents() const override { return false; }
    bool has_recent_documents(gui::App&) override { return false; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<AppSettingsPage> extra_settings_pages() const override { return {}; }
    const AppContent* content() const override { return &content_; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

// A learn panel in a kit window, its read set in `learned_file`.
struct LearnHarness {
    std::shared_ptr<GuideHost> host = std::make_shared<GuideHost>();
    std::unique_ptr<gui_kit::testing::KitHarness> kit;
    gui::Entity<LearnPanel> panel;
    bool ready = false;

    LearnHarness(bool embedded, float width, std::optional<std::filesystem::path> learned_file = std::nullopt,
                 gui::Size size = {1400, 1000});
    ~LearnHarness();
    gui::App& app() { return kit->app; }
    gui::Window& window() { return kit->window(); }
    gui::headless::InputDriver input() { return kit->input(); }
    const LearnPanel& state() { return panel.read(app()); }
    template <typename F>
    void change(F&& f) {
        (void)panel.update(app(), [&](LearnPanel& p, gui::Context<LearnPanel>& cx) {
            f(p, cx);
            cx.notify();
        });
        app().run_until_idle();
    }
    void set_width(float width);
    void set_search(std::string text);
    void open(std::string id);
    std::optional<gui::Bounds> bounds(std::string_view id) { return kit->bounds(id); }
    bool has(std::string_view id) { return bounds(id).has_value(); }
    std::string texts_under(std::string_view id) { return gui_kit::testing::texts_under(window(), id); }
};

}  // namespace shell::learn::testing

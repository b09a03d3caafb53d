#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "shell/app_host.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/tests/stub_content.hpp"

namespace shell::home::view::testing {

// File work that finishes only when the test says so, in the order it was asked for.
struct FakeWork {
    struct Check {
        std::filesystem::path path;
        HomeServices::StatusDone done;
    };
    struct Load {
        std::filesystem::path path;
        HomeServices::PictureDone done;
    };
    std::deque<Check> checks;
    std::deque<Load> loads;
    std::vector<std::filesystem::path> revealed;
    FileTime now{1'700'000'000, 0};
};

HomeServices fake_services(const std::shared_ptr<FakeWork>& work);

// A start card of the test lists.
StartCard card(std::string id, std::string title, std::string detail, std::string keywords,
               std::string_view icon = "file-text");

// The application's lists as its content gives them, and what the start screen handed back.
struct TableContent : shell::testing::StubContent {
    std::vector<StartCard> task_list;
    std::vector<StartCard> preset_list;
    std::vector<StartCard> template_list;
    std::vector<SampleEntry> sample_list;
    std::vector<Article> article_list;
    std::vector<std::filesystem::path> recent;
    bool custom_size = true;
    mutable int renders = 0;  // recent_documents is asked once a render
    mutable std::vector<std::vector<std::filesystem::path>> opened;
    mutable std::vector<std::filesystem::path> forgotten;

    std::vector<StartCard> tasks() const override { return task_list; }
    std::vector<StartCard> presets() const override { return preset_list; }
    std::vector<StartCard> templates() const override { return template_list; }
    std::vector<SampleEntry> samples() const override { return sample_list; }
    std::vector<Article> articles() const override;
    AccentColor accent_color() const override { return {0.49425f, 0.83815f, 0.33922f, 1}; }
    WindowAction custom_size_action() const override;
    std::vector<std::filesystem::path> recent_documents(gui::App&) const override {
        ++renders;
        return recent;
    }
    void forget_recent_document(const std::filesystem::path& path, gui::App&) const override {
        forgotten.push_back(path);
    }
    void open_documents(std::vector<std::filesystem::path> paths, gui::WindowId, gui::App&) const override {
        opened.push_back(std::move(paths));
    }
    bool can_open(const std::filesystem::path& path) const override { return path.extension() == ".qrld"; }
};

// The application's seven tasks, six presets and seven templates.
TableContent application_lists();

struct TableHost final : AppHost {
    TableContent content_;
    int cleared = 0;
    void request_quit(gui::App&) override {}
    bool keeps_recent_documents() const override { return true; }
    bool has_recent_documents(gui::App&) override { return !content_.recent.empty(); }
    void clear_recent_documents(gui::App&) override {
        ++cleared;
        content_.recent.clear();
    }
    std::vector<AppSettingsPage> extra_settings_pages() const override { return {}; }
    const AppContent* content() const override { return &content_; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

// A start screen in a kit window, inside a box that counts the keys that get past it.
struct HomeHarness {
    std::shared_ptr<FakeWork> work = std::make_shared<FakeWork>();
    std::shared_ptr<TableHost> host = std::make_shared<TableHost>();
    std::unique_ptr<gui_kit::testing::KitHarness> kit;
    gui::Entity<StartScreen> screen;
    std::vector<std::string> passed_keys;
    bool ready = false;

    // Unless `welcomed` is false, the settings say the welcome sheet was answered.
    explicit HomeHarness(TableContent content = application_lists(), gui::Size size = {1400, 880},
                         bool welcomed = true);
    ~HomeHarness();
    gui::App& app() { return kit->app; }
    gui::Window& window() { return kit->window(); }
    gui::headless::InputDriver input() { return kit->input(); }
    TableContent& content() { return host->content_; }
    const StartScreen& state() { return screen.read(app()); }
    // Changes the screen as a listener would, then lets the window draw.
    template <typename F>
    void change(F&& f) {
        (void)screen.update(app(), [&](StartScreen& s, gui::Context<StartScreen>& cx) { f(s, cx); });
        app().run_until_idle();
    }
    std::optional<gui::Bounds> bounds(std::string_view id) { return kit->bounds(id); }
    bool has(std::string_view id) { return bounds(id).has_value(); }
    void redraw();
    void set_search(std::string text);
    void show(StartPage page);
    // Answers every waiting check with the status, oldest first.
    void finish_checks(RecentFileStatus status);
    // The texts under the element, in drawing order, joined by "|".
    std::string texts_under(std::string_view id);
};

}  // namespace shell::home::view::testing

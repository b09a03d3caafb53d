#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai_bridge/tool_catalogue.hpp"
#include "gui/app.hpp"
#include "gui/headless.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/app_content.hpp"
#include "shell/app_host.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/settings_store.hpp"
#include "shell/tests/stub_content.hpp"
#include "ui/appearance.hpp"

namespace shell::settings::testing {

// Default shell settings with one change.
template <typename F>
ShellSettings settings_with(F change) {
    ShellSettings settings;
    change(settings);
    return settings;
}

// Whether the test descriptor offers an update configuration; off unless a test turns it on.
extern bool update_configured;

using ScopedEnv = platform::testing::EnvironmentGuard;

// An AI Connect host whose tools are never called here.
struct IdleHost final : ai::AiHost {
    std::span<const ai_bridge::ToolSpec> tools() const override { return ai_bridge::tool_catalogue(); }
    bool window_busy(gui::App&) override { return false; }
    gui::Task<ai::CallOutcome> call(ai::ToolRequest, gui::App&) override {
        co_return ai::CallOutcome{
            ai::CallOutcome::Done{ai_bridge::ToolOutput{"", std::nullopt, std::nullopt}}};
    }
};

// A folder under /tmp short enough for the bridge's socket address.
struct ShortFolder {
    std::filesystem::path path;
    ShortFolder();
    ~ShortFolder();
};

// A fresh folder under the test's temporary folder, removed at the end.
struct TempFolder {
    std::filesystem::path path;
    TempFolder();
    ~TempFolder();
};

// The application's host as the editor gives it: recent documents, the page "Pages" with two rows.
struct EditorLikeHost final : AppHost {
    shell::testing::StubContent guided;
    bool recent = false;
    int cleared = 0;
    std::vector<std::string> rows_asked;
    void request_quit(gui::App&) override {}
    bool keeps_recent_documents() const override { return true; }
    bool has_recent_documents(gui::App&) override { return recent; }
    void clear_recent_documents(gui::App&) override {
        ++cleared;
        recent = false;
    }
    std::vector<AppSettingsPage> extra_settings_pages() const override {
        return {{"Pages", [] { return std::string("Pages"); }, "book-open"}};
    }
    const AppContent* content() const override { return &guided; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view page, gui::App& app) override;
};

// A store of the shell settings that counts its saves instead of writing a file.
class CountingStore final : public SettingsStore {
  public:
    explicit CountingStore(ShellSettings settings, std::shared_ptr<int> saves = std::make_shared<int>(0))
        : record_(settings), saves_(std::move(saves)) {}
    ShellSettings shell_settings() const override { return std::any_cast<ShellSettings>(record_); }
    SettingsHandle with_shell_settings(const ShellSettings& settings) const override {
        return std::make_shared<CountingStore>(settings, saves_);
    }
    const std::any& as_any() const override { return record_; }
    bool same_as(const SettingsStore& other) const override {
        const auto* theirs = std::any_cast<ShellSettings>(&other.as_any());
        return theirs && *theirs == shell_settings();
    }
    void save(gui::App&) const override { ++*saves_; }
    int saves() const { return *saves_; }

  private:
    std::any record_;
    std::shared_ptr<int> saves_;
};

// An App with the kit, the theme and pinned fonts; the settings window opened through the opener.
struct SettingsHarness {
    std::shared_ptr<gui::FakeClock> clock = std::make_shared<gui::FakeClock>();
    gui::App app{options()};
    std::vector<std::string> opened_urls;

    SettingsHarness();
    ~SettingsHarness();
    gui::AppOptions options();

    // Opens (or fronts) the window and draws it.
    gui::WindowId open(gui::Size size = {760, 540});
    gui::WindowId window_id() const;
    gui::Window& window();
    gui::headless::InputDriver input() { return gui::headless::InputDriver(app, window_id()); }
    std::optional<gui::Bounds> bounds(std::string_view id) { return input().bounds_of(id); }
    bool has(std::string_view id) { return bounds(id).has_value(); }
    std::string dump() { return gui::headless::dump_tree(window()); }
    void redraw();
    void resize(gui::Size size);
    void show(SettingsPage page);
    // The texts of the nodes under the element, in drawing order, joined by "|".
    std::string texts_under(std::string_view id);
    std::shared_ptr<CountingStore> install_store(ShellSettings settings = {});
};

}  // namespace shell::settings::testing

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/history.hpp"
#include "doc_format/content.hpp"
#include "gui/app.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/xvfb.hpp"
#include "gui_kit/icons.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/startup/tests/launch_as_program.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::startup::testing {

using namespace std::chrono_literals;

// The application's launch step on a real X server (1920 × 1080) with a fresh home folder, driven
// through XTest as a person would, reading the element dump of its windows to find where to point.
class RealApp : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << "Xvfb could not be started";
        std::filesystem::create_directories(home_.path() / "run");
        std::filesystem::permissions(home_.path() / "run", std::filesystem::perms::owner_all);
        shell::set_app(shell::folvane_app_info());
    }
    void TearDown() override { stop(); }

    void start() {
        auto started = gui::sdl::SdlPlatform::start();
        ASSERT_TRUE(started.has_value()) << started.error().to_string();
        platform_ = std::move(*started);
        gui::AppOptions options;
        options.clipboard = platform_->clipboard();
        options.assets = std::make_shared<gui_kit::KitAssets>();
        app_ = std::make_unique<gui::App>(options);
        platform_->attach(*app_);
        testing::launch_as_program(*app_);
        ASSERT_TRUE(wait_for([&] { return main() && main()->frame_count() > 1; }));
        const auto x11 = platform_->sdl_window(*shell::main_window(*app_))->x11_window();
        ASSERT_TRUE(x11.has_value());
        x11_ = std::to_string(*x11);
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", x11_}));
    }
    // Started, past the welcome, a new document from a template of the start screen.
    void open_template(std::string_view id) {
        start();
        if (HasFatalFailure()) return;
        click_id("welcome-skip");
        // Clicks land on what the last frame drew: the next waits for a frame without the welcome, as a
        // person waits to see it go.
        ASSERT_TRUE(wait_for([&] { return node("welcome-skip") == nullptr; })) << dump();
        click_id("nav-Templates");
        click_id(id);
        ASSERT_TRUE(wait_for([&] { return document() && node("canvas"); })) << dump();
    }
    void stop() {
        if (platform_) platform_->detach();
        app_.reset();
        platform_.reset();
    }

    gui::Window* main() {
        const auto id = shell::main_window(*app_);
        return id ? app_->window(*id) : nullptr;
    }
    const gui::FrameNode* node(std::string_view id) { return main()->frame_record().find(id); }
    const gui::FrameNode* first(const std::function<bool(const gui::FrameNode&)>& which) {
        for (const auto& n : main()->frame_record().nodes)
            if (which(n)) return &n;
        return nullptr;
    }
    // A row of the file panel's list, by the name it shows.
    const gui::FrameNode* panel_row(std::string_view name) {
        return first([name](const gui::FrameNode& n) {
            return n.role == gui::Role::ListItem && n.id.starts_with("panel-entry-") && n.label == name;
        });
    }
    // Pumps the application until `done` holds; false at the deadline. In short slices, since a file
    // written or a child's exit wakes no window event.
    bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds within = 60s) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        do {
            if (platform_->run_until(done, 10ms)) return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Runs xdotool, the application handling its events meanwhile, until it has exited.
    bool xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        auto pid = gui::testing::spawn(arguments);
        if (!pid) return false;
        int status = -1;
        bool exited = false;
        return wait_for([&] {
                   exited = exited || gui::testing::has_exited(*pid, &status);
                   return exited;
               }) &&
               status == 0;
    }
    std::string dump() { return main() ? main()->frame_record().dump() : std::string("(no main window)"); }

    // Points at an element once it is shown, `across` of the way along its width, and clicks it.
    void click(const std::function<const gui::FrameNode*()>& find, int clicks = 1, float across = 0.5f) {
        ASSERT_TRUE(wait_for([&] { return find() != nullptr; })) << dump();
        const gui::Bounds bounds = find()->bounds;
        const gui::Point at{bounds.origin.x + bounds.size.width * across, bounds.center().y};
        ASSERT_TRUE(xdotool({"mousemove", "--window", x11_, std::to_string(int(at.x)),
                             std::to_string(int(at.y)), "click", "--repeat", std::to_string(clicks), "1"}));
    }
    void click_id(std::string_view id, int clicks = 1) {
        click([this, id] { return node(id); }, clicks);
    }
    // Wheels the panel under the element until the element shows in the window, as a person scrolls to
    // a button below the fold, and clicks it.
    void scroll_to_and_click(std::string_view id) {
        ASSERT_TRUE(wait_for([&] { return node(id) != nullptr; })) << dump();
        const float bottom = main()->viewport_size().height;
        for (int turns = 0; turns < 40 && node(id)->bounds.bottom() > bottom - 40; ++turns) {
            const gui::Point at{node(id)->bounds.center().x, bottom - 60};
            ASSERT_TRUE(xdotool({"mousemove", "--window", x11_, std::to_string(int(at.x)),
                                 std::to_string(int(at.y)), "click", "--repeat", "3", "5"}));
        }
        // Clicked where it comes to rest.
        float y = -1;
        ASSERT_TRUE(wait_for([&] {
            const float now = node(id)->bounds.origin.y;
            return std::exchange(y, now) == now && !main()->needs_draw();
        }));
        click_id(id);
    }
    void drag(gui::Point from, gui::Point to) {
        ASSERT_TRUE(xdotool({"mousemove", "--window", x11_, std::to_string(int(from.x)),
                             std::to_string(int(from.y)), "mousedown", "1", "mousemove", "--window", x11_,
                             std::to_string(int((from.x + to.x) / 2)),
                             std::to_string(int((from.y + to.y) / 2)), "mousemove", "--window", x11_,
                             std::to_string(int(to.x)), std::to_string(int(to.y)), "mouseup", "1"}));
    }
    void keys(const std::string& keys) { ASSERT_TRUE(xdotool({"key", "--clearmodifiers", keys})); }
    void type(std::string_view text) { ASSERT_TRUE(xdotool({"type", "--delay", "20", std::string(text)})); }

    // The history of the main window's current tab, if one is open.
    const doc::DocumentHistory* history() {
        auto editor = editor::active_editor(*app_);
        if (!editor) return nullptr;
        const editor::DocumentTab* tab = editor->read(*app_).current();
        return tab ? &tab->history() : nullptr;
    }
    const doc_format::DocumentState* document() {
        const doc::DocumentHistory* h = history();
        return h ? &h->current_state() : nullptr;
    }
    std::size_t step() { return history() ? history()->current_step : 0; }
    std::string content(const doc_format::DocumentState& state) {
        auto written = doc_format::write_content(state, {});
        return written ? written->content : std::string("(not written)");
    }
    // Where the editor stands, for a failed wait: the history's step, a gesture under way, the elements.
    std::string state() {
        auto editor = editor::active_editor(*app_);
        std::string text = "step " + std::to_string(step()) + " of " +
                           std::to_string(history() ? history()->steps.size() : 0);
        if (editor && editor->read(*app_).gesture)
            text += ", gesture " + std::to_string(editor->read(*app_).gesture->index());
        return text + "\n" + dump();
    }
    bool shows(std::string_view typed) {
        return document() && content(*document()).find(typed) != std::string::npos;
    }

    gui::testing::Xvfb xvfb_{"1920x1080x24"};
    shell::testing::TempFolder home_;
    platform::testing::EnvironmentGuard home_env_{"HOME", home_.path().string()};
    platform::testing::EnvironmentGuard data_env_{"XDG_DATA_HOME", std::nullopt};
    platform::testing::EnvironmentGuard config_env_{"XDG_CONFIG_HOME", std::nullopt};
    platform::testing::EnvironmentGuard runtime_env_{"XDG_RUNTIME_DIR", (home_.path() / "run").string()};
    platform::testing::EnvironmentGuard language_env_{"LANGUAGE", "en"};
    std::unique_ptr<gui::sdl::SdlPlatform> platform_;
    std::unique_ptr<gui::App> app_;
    std::string x11_;
};

}  // namespace quirel_app::startup::testing

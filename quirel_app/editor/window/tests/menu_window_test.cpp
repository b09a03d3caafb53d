#include <gtest/gtest.h>

#include <sys/wait.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui/tests/real_window.hpp"
#include "gui/view.hpp"
#include "gui_kit/app_menus.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/window/app_menus.hpp"
#include "quirel_app/editor/window/window_services.hpp"
#include "shell/app_info.hpp"
#include "shell/settings_store.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::window {
namespace {

using namespace std::chrono_literals;

// The editor window on a real X server: its menu strip is used with the pointer, through xdotool.
class MenuStripOnScreen : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override {
        start_app(std::make_shared<gui_kit::KitAssets>(), [](gui::App& app) { gui_kit::init(app); });
        if (!app_) return;
        shell::set_app(shell::folvane_app_info());
    }
    void TearDown() override {
        menus_.reset();
        RealWindowTest::TearDown();
    }
    // The node of the last frame whose id or label is `name`.
    const gui::FrameNode* drawn(gui::WindowId id, std::string_view name) {
        for (const auto& node : app_->window(id)->frame_record().nodes)
            if (node.id == name || node.label == name) return &node;
        return nullptr;
    }
    // Clicks the middle of the element of the last frame whose id or label is `name`.
    bool click(gui::WindowId id, const std::string& xid, std::string_view name) {
        for (const auto& node : app_->window(id)->frame_record().nodes) {
            if (node.id != name && node.label != name) continue;
            const gui::Point centre = node.bounds.center();
            return xdotool({"mousemove", "--window", xid, std::to_string(static_cast<int>(centre.x)),
                            std::to_string(static_cast<int>(centre.y)), "click", "1"});
        }
        return false;
    }
    const gui_kit::MenuItem* rulers() {
        for (const auto& item : gui_kit::installed_menus(*app_)->menus[6].items)
            if (item.label == "Rulers") return &item;
        return nullptr;
    }

    shell::testing::TempFolder folder_;
    platform::testing::EnvironmentGuard data_home_{"XDG_DATA_HOME", folder_.path().string()};
    std::optional<gui::Subscription> menus_;
};

TEST_F(MenuStripOnScreen, RulersFromTheViewMenuFlipTheFlagAndTheRebuiltMenuShowsItsMark) {
    auto services = editor::testing::recording_services(std::make_shared<editor::testing::ServiceLog>());
    canvas_edit::fill_canvas_services(*services);
    fill_window_services(*services);
    gui::Entity<Editor> editor;
    gui::WindowOptions options;
    options.size = {1000, 700};
    auto host = app_->new_entity<gui_kit::testing::FunctionView>([&](auto&) {
        return gui_kit::testing::FunctionView{[&](gui::Window&, auto&) {
            return editor ? gui::AnyView(editor).into_element() : gui::div().into_element();
        }};
    });
    auto id = platform_->open_window(options, [&](gui::Window&, gui::App&) { return gui::AnyView(host); });
    ASSERT_TRUE(id.has_value()) << id.error().to_string();
    editor = new_editor(*app_, *id, {{}, {}, services, nullptr});
    // As the window's set-up does: every settings change builds the menus again.
    menus_ = app_->observe_global<shell::SettingsGlobal>([](gui::App& app) { install_app_menus(app); });
    install_app_menus(*app_);
    (void)app_->update_window(*id,
                              [&](gui::Window& w, gui::App&) { w.focus(editor.read(*app_).root_focus); });
    app_->window(*id)->refresh();
    ASSERT_TRUE(run_until([&] { return app_->window(*id)->frame_count() > 1; }));
    const auto x11 = platform_->sdl_window(*id)->x11_window();
    ASSERT_TRUE(x11.has_value());
    const std::string xid = std::to_string(*x11);
    ASSERT_TRUE(run_until([&] { return drawn(*id, "app-menu-6") != nullptr; }));
    ASSERT_NE(rulers(), nullptr);
    ASSERT_FALSE(rulers()->checked);

    ASSERT_TRUE(click(*id, xid, "app-menu-6"));
    ASSERT_TRUE(run_until([&] { return drawn(*id, "Rulers") != nullptr; })) << "the View menu";
    ASSERT_TRUE(click(*id, xid, "Rulers"));
    ASSERT_TRUE(run_until([&] { return shell::current_settings(*app_).rulers; }));
    EXPECT_TRUE(run_until([&] { return rulers() && rulers()->checked; }));
    // The menu opened again shows the mark.
    ASSERT_TRUE(run_until([&] { return drawn(*id, "Rulers") == nullptr; })) << "the closed menu";
    ASSERT_TRUE(click(*id, xid, "app-menu-6"));
    EXPECT_TRUE(run_until([&] {
        const gui::FrameNode* node = drawn(*id, "Rulers");
        return node && (node->states.toggled || node->states.selected);
    }));
}

}  // namespace
}  // namespace quirel_app::editor::window

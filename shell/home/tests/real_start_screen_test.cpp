#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/tests/real_window.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"
#include "shell/home/tests/home_fixture.hpp"
#include "shell/settings_store.hpp"
#include "ui/appearance.hpp"

namespace shell::home::view {
namespace {

// The start screen in a real window, its wheel turned by xdotool.
class RealStartScreen : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override {
        start_app(std::make_shared<gui_kit::KitAssets>(), [this](gui::App& app) {
            gui_kit::init(app);
            ui::install_theme(app);
            install_app_host(app, host_);
        });
        if (!app_) return;
        ShellSettings answered;
        answered.welcomed = true;
        app_->set_global(SettingsGlobal{std::make_shared<ShellSettingsStore>(answered)});
        auto input = app_->new_entity<gui_kit::InputState>(
            [&](gui::Context<gui_kit::InputState>&) { return gui_kit::InputState(*app_); });
        auto tour = app_->new_entity<ui::components::tour::Tour>(
            [&](gui::Context<ui::components::tour::Tour>&) { return ui::components::tour::Tour(*app_); });
        screen_ = app_->new_entity<StartScreen>([&](gui::Context<StartScreen>&) {
            return StartScreen(input, tour, testing::fake_services(work_), *app_);
        });
        register_start_screen_observers(screen_, *app_);
        gui::WindowOptions window_options;
        window_options.size = {1000, 400};
        auto id = gui_kit::open_platform_window(
            *app_, window_options,
            [screen = screen_](gui::Window&, gui::App&) { return gui::AnyView(screen); });
        ASSERT_TRUE(id.has_value());
        window_ = *id;
        ASSERT_TRUE(run_until([&] { return window().frame_record().find("start-content") != nullptr; }));
        xid_ = xid(window_);
    }
    void TearDown() override {
        screen_ = {};
        RealWindowTest::TearDown();
    }

    gui::Window& window() { return *app_->window(window_); }
    float content_top() { return window().frame_record().find("start-content")->bounds.origin.y; }

    std::shared_ptr<testing::FakeWork> work_ = std::make_shared<testing::FakeWork>();
    std::shared_ptr<testing::TableHost> host_ = [] {
        auto host = std::make_shared<testing::TableHost>();
        host->content_ = testing::application_lists();
        return host;
    }();
    gui::Entity<StartScreen> screen_;
    gui::WindowId window_ = 0;
    std::string xid_;
};

// X buttons 4 and 5 are the wheel turned away from the user and towards them.
TEST_F(RealStartScreen, TheWheelTurnedTowardsTheUserShowsWhatIsBelow) {
    const float top = content_top();
    // Beside the content column, where no card hides the scrolling box from the hover.
    ASSERT_TRUE(xdotool({"mousemove", "--window", xid_, "994", "200"}, [] { return true; }));
    ASSERT_TRUE(xdotool({"click", "5"}, [&] { return content_top() < top; }));
    // And again.
    const float once = content_top();
    ASSERT_TRUE(xdotool({"click", "5"}, [&] { return content_top() < once; }));
    const float scrolled = content_top();
    ASSERT_TRUE(xdotool({"click", "4"}, [&] { return content_top() > scrolled; }));
    EXPECT_LE(content_top(), top);
}

// A card has a background, which hides what is under it from the hover; the wheel still reaches
// the scrolling box around it.
TEST_F(RealStartScreen, TheWheelOverACardScrollsTheScreen) {
    const gui::FrameNode* card = nullptr;
    for (const auto& node : window().frame_record().nodes)
        if (node.id.starts_with("task-") && node.bounds.bottom() < 380) {
            card = &node;
            break;
        }
    ASSERT_NE(card, nullptr) << window().frame_record().dump();
    const gui::Point at = card->bounds.center();
    const float top = content_top();
    ASSERT_TRUE(xdotool({"mousemove", "--window", xid_, std::to_string(int(at.x)), std::to_string(int(at.y))},
                        [] { return true; }));
    ASSERT_TRUE(xdotool({"click", "5"}, [&] { return content_top() < top; }));
    const float scrolled = content_top();
    ASSERT_TRUE(xdotool({"click", "4"}, [&] { return content_top() > scrolled; }));
}

}  // namespace
}  // namespace shell::home::view

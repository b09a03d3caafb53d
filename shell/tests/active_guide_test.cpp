#include "shell/active_guide.hpp"

#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace shell {
namespace {

TEST(ActiveGuide, ClearingNotifiesAndRedrawsOnlyWhenAGuideIsShown) {
    gui_kit::testing::KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().into_element();
    });
    gui::App& app = h.app;
    EXPECT_EQ(read_pending_global(app), std::nullopt);
    EXPECT_FALSE(app.has_global<ActiveGuide>());

    clear_pending_global(app);  // none shown: no global, no redraw
    EXPECT_FALSE(app.has_global<ActiveGuide>());
    EXPECT_FALSE(h.window().needs_draw());

    GuideRecord guide;
    guide.id = "quirel-flyer";
    guide.title = "Make a flyer";
    guide.tasks = {{"photo", "Swap the photo"}};
    app.set_global(ActiveGuide{guide});
    int notified = 0;
    auto observer = app.observe_global<ActiveGuide>([&](gui::App&) { ++notified; });
    app.run_until_idle();
    ASSERT_TRUE(read_pending_global(app));
    EXPECT_EQ(read_pending_global(app)->view(), "quirel-flyer");

    clear_pending_global(app);
    EXPECT_TRUE(h.window().needs_draw());
    app.run_until_idle();
    clear_pending_global(app);
    EXPECT_FALSE(h.window().needs_draw());
    app.run_until_idle();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(read_pending_global(app), std::nullopt);
}

}  // namespace
}  // namespace shell

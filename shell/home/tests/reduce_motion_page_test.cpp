#include <gtest/gtest.h>

#include "shell/home/tests/home_fixture.hpp"
#include "shell/reduce_motion.hpp"

namespace shell::home::view::testing {
namespace {

TEST(StartScreenActivation, APortalChangeIsTakenUpAtTheNextActivation) {
    HomeHarness h;
    int asked = 0;
    bool portal = false;
    watch_window_activation(h.screen, h.window(), h.app(), [&] {
        ++asked;
        return portal;
    });
    h.window().set_active(false);
    h.app().run_until_idle();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(h.app().reduce_motion);
    const int renders = h.content().renders;
    h.window().set_active(true);
    h.app().run_until_idle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(h.content().renders, renders + 1);  // the window's own redraw, nothing for the flag
    portal = true;
    h.window().set_active(false);
    h.app().run_until_idle();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(h.app().reduce_motion);
}

}  // namespace
}  // namespace shell::home::view::testing

#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/tests/harness.hpp"
#include "gui/text.hpp"

namespace gui {
namespace {

using testing::FunctionView;
using testing::Harness;

TEST(Painting, StateStylesFollowHoverGroupPressAndKeyboardFocus) {
    FocusHandle focus;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .child(div()
                       .id("row")
                       .group("row")
                       .w(px(100))
                       .h(px(40))
                       .bg(rgb(0x101010))
                       .hover(style().bg(rgb(0x202020)))
                       .active(style().bg(rgb(0x303030)))
                       .child(div()
                                  .id("icon")
                                  .m(px(10))
                                  .w(px(20))
                                  .h(px(20))
                                  .bg(rgb(0x0000aa))
                                  .group_hover("row", style().bg(rgb(0x00aa00)))))
            .child(div()
                       .id("field")
                       .m(px(20))
                       .w(px(60))
                       .h(px(20))
                       .bg(rgb(0xeeeeee))
                       .track_focus(focus)
                       .focus_visible(style().shadow({BoxShadow{rgb(0xff0000), {0, 0}, 0, 4}})))
            .into_element();
    });
    focus = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    EXPECT_EQ(h.pixel(2, 2), 0x101010u);
    EXPECT_EQ(h.pixel(15, 15), 0x0000aau);
    input.move_to({90, 30});
    EXPECT_EQ(h.pixel(2, 2), 0x202020u);
    EXPECT_EQ(h.pixel(15, 15), 0x00aa00u) << "the group's hover styles its child";
    input.mouse_down({90, 30});
    EXPECT_EQ(h.pixel(2, 2), 0x303030u);
    input.mouse_up({90, 30});
    EXPECT_EQ(h.pixel(2, 2), 0x202020u);

    const Bounds field = *input.bounds_of("field");
    const int ring_x = static_cast<int>(field.left()) - 2, ring_y = static_cast<int>(field.center().y);
    input.click("field");
    EXPECT_EQ(h.pixel(ring_x, ring_y), 0xffffffu) << "no ring for focus from the mouse";
    h.window().blur();
    input.press("tab");
    EXPECT_EQ(h.pixel(ring_x, ring_y), 0xff0000u) << "a ring for focus from the keyboard";
}

TEST(Painting, OpacityVisibilityRemsAndIconTint) {
    Harness h([&](Window& w, Context<FunctionView>&) {
        w.set_rem_size(20);
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .flex_col()
            .child(div().id("half").w(rems(2)).h(px(10)).bg(rgb(0x000000)).opacity(0.5f))
            .child(div().id("hidden").w(px(10)).h(px(10)).bg(rgb(0xff0000)).invisible())
            .child(div().id("gone").w(px(10)).h(px(10)).bg(rgb(0xff0000)).hidden())
            .child(div()
                       .id("after")
                       .h(px(10))
                       .text_color(rgb(0x00ff00))
                       .child(svg().path("icons/check.svg").size(px(24))))
            .into_element();
    });
    auto input = h.input();
    EXPECT_FLOAT_EQ(input.bounds_of("half")->size.width, 40);
    const std::uint32_t grey = h.pixel(5, 5);
    EXPECT_NEAR(static_cast<int>(grey & 0xff), 128, 2);
    EXPECT_FALSE(input.bounds_of("hidden")) << "an invisible box draws nothing";
    EXPECT_EQ(h.pixel(5, 15), 0xffffffu);
    EXPECT_FLOAT_EQ(input.bounds_of("after")->top(), 20)
        << "invisible keeps its space, display none does not";
    bool tinted = false;
    for (int y = 20; y < 30; ++y) {
        for (int x = 0; x < 24; ++x) tinted = tinted || h.pixel(x, y) == 0x00ff00u;
    }
    EXPECT_TRUE(tinted) << "the icon is drawn in the current text colour";
}

TEST(Painting, DeferredLayersDrawAboveAndAnchoredLayersSnapIntoTheWindow) {
    Bounds canvas_bounds;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .child(div().w(px(50)).h(px(50)).child(
                deferred(div().id("over").w(px(50)).h(px(50)).bg(rgb(0x0000ff)))))
            .child(div().id("later").m_x(px(-50)).w(px(50)).h(px(50)).bg(rgb(0xff0000)))
            .child(anchored()
                       .position({390, 290})
                       .snap_to_window()
                       .child(div().id("menu").w(px(80)).h(px(40)).bg(rgb(0x00ff00))))
            .child(canvas<int>(
                       [&](Bounds b, Window&, App&) {
                           canvas_bounds = b;
                           return 7;
                       },
                       [](Bounds b, int& state, Window& w, App&) {
                           if (state == 7) w.paint_quad(Quad{b, Background{rgb(0x123456)}, {}, {}, {}});
                       })
                       .with_style([] {
                           LayoutStyle s;
                           s.width = s.height = px(20);
                           s.margin.left = px(100);
                           return s;
                       }()))
            .into_element();
    });
    auto input = h.input();
    EXPECT_EQ(h.pixel(25, 25), 0x0000ffu) << "the deferred box covers its later sibling";
    const Bounds menu = *input.bounds_of("menu");
    EXPECT_FLOAT_EQ(menu.right(), 400);
    EXPECT_FLOAT_EQ(menu.bottom(), 300);
    EXPECT_FLOAT_EQ(canvas_bounds.size.width, 20);
    EXPECT_EQ(h.pixel(static_cast<int>(canvas_bounds.left()) + 5, static_cast<int>(canvas_bounds.top()) + 5),
              0x123456u);
}

}  // namespace
}  // namespace gui

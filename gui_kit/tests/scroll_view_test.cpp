#include <gtest/gtest.h>

#include <string>

#include "gui/div.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace gui_kit {
namespace {

// A view of a fixed height or one that grows up to its greatest, over rows of 20 px: as tall as the
// rows while they fit, and with a bar once they do not, the rows then kept clear of it.
TEST(ScrollView, GrowsWithItsRowsUpToItsGreatestHeightAndThenHasABar) {
    struct Case {
        const char* what;
        bool grows;
        int rows;
        float height;
        bool bar;
    };
    const Case cases[] = {
        {"a few rows, growing", true, 3, 60, false},
        {"many rows, growing", true, 30, 200, true},
        {"a few rows, fixed", false, 3, 200, false},
        {"many rows, fixed", false, 30, 200, true},
    };
    for (const Case& c : cases) {
        testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>&) {
            auto rows = gui::div().flex_col();
            for (int i = 0; i < c.rows; ++i)
                std::move(rows).child(gui::div()
                                          .id(gui::ElementId("row-" + std::to_string(i)))
                                          .h(gui::px(20))
                                          .flex_none()
                                          .child_text(std::to_string(i)));
            auto view = c.grows ? ScrollView::up_to("list", 200) : ScrollView("list", 200);
            return gui::div()
                .flex_col()
                .w(gui::px(300))
                .child(std::move(view).child(std::move(rows)))
                .into_element();
        });
        // The bar and the range come from the last frame's content.
        h.redraw();
        ASSERT_TRUE(h.bounds("list")) << c.what;
        EXPECT_EQ(h.bounds("list")->size.height, c.height) << c.what;
        EXPECT_EQ(h.bounds("list-bar-thumb").has_value(), c.bar) << c.what;
        if (c.bar) {
            EXPECT_EQ(h.bounds("list-bar")->size.height, 200.0f) << c.what;
            EXPECT_LE(h.bounds("row-0")->right(), h.bounds("list-bar")->left())
                << c.what << ": clear of the bar";
        } else {
            EXPECT_EQ(h.bounds("row-0")->right(), h.bounds("list")->right()) << c.what;
        }
    }
}

}  // namespace
}  // namespace gui_kit

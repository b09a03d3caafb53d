#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/tests/harness.hpp"
#include "gui/text.hpp"

namespace gui {
namespace {

// Rounded, bordered and shadowed boxes, text and an icon.
AnyElement sample_view() {
    return div()
        .size_full()
        .bg(rgb(0xf4f4f6))
        .p(px(16))
        .gap(px(16))
        .items(Align::Start)
        .child(div()
                   .id("card")
                   .w(px(150))
                   .h(px(90))
                   .bg(rgb(0xffffff))
                   .rounded(10)
                   .border(1)
                   .border_color(rgba(0x00000022))
                   .shadow({BoxShadow{rgba(0x0000001a), {0, 4}, 16, 0},
                            BoxShadow{rgba(0x0000000f), {0, 0}, 0, 1}})
                   .p(px(12))
                   .flex_col()
                   .gap(px(6))
                   .text_size(px(13))
                   .line_height(px(18))
                   .child(div().font_weight(600).child_text("Card title"))
                   .child(div().text_color(rgb(0x666666)).child_text("Two lines of muted body text")))
        .child(div()
                   .id("button")
                   .role(Role::Button)
                   .h(px(32))
                   .p_x(px(12))
                   .items_center()
                   .gap(px(6))
                   .rounded(6)
                   .bg(LinearGradient{180, rgb(0x4f7cff), rgb(0x2850d8)})
                   .text_color(rgb(0xffffff))
                   .text_size(px(13))
                   .shadow({BoxShadow{rgba(0x2850d855), {0, 2}, 6, 0.5f}})
                   .child(svg().path("icons/check.svg").size(px(16)))
                   .child_text("Apply"))
        .child(div()
                   .id("badge")
                   .w(px(40))
                   .h(px(40))
                   .corner_radii({20, 4, 20, 4})
                   .border_widths({2, 6, 2, 6})
                   .border_color(rgb(0xd83b3b))
                   .bg(rgba(0xd83b3b33))
                   .opacity(0.8f))
        .into_element();
}

TEST(Screenshot, SmallViewMatchesItsReference) {
    testing::Harness h([](Window&, Context<testing::FunctionView>&) { return sample_view(); }, {360, 140});
    const std::filesystem::path reference = FOLVANE_SOURCE_DIR "/gui/tests/references/sample_view.png";
    if (std::getenv("FOLVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(headless::save_png(h.window(), reference));
    }
    auto difference = headless::compare_with_png(h.window(), reference, 8);
    ASSERT_TRUE(difference.has_value()) << difference.error();
    EXPECT_LT(difference->differing_fraction, 0.002)
        << "max channel difference " << difference->max_channel_difference;
    const std::string dump = h.dump();
    EXPECT_NE(dump.find("button#button ["), std::string::npos) << dump;
    EXPECT_NE(dump.find("'Apply'"), std::string::npos) << dump;
}

TEST(Screenshot, ReportsAMissingOrMismatchedReference) {
    testing::Harness h([](Window&, Context<testing::FunctionView>&) { return sample_view(); }, {100, 50});
    EXPECT_FALSE(headless::compare_with_png(h.window(), "/nonexistent.png", 0).has_value());
    auto wrong_size =
        headless::compare_with_png(h.window(), FOLVANE_SOURCE_DIR "/gui/tests/references/sample_view.png", 0);
    ASSERT_FALSE(wrong_size.has_value());
    EXPECT_EQ(wrong_size.error(), "the reference image has another size");
}

TEST(Screenshot, APartOfTheFrameIsSavedAndComparedOnItsOwn) {
    testing::Harness h([](Window&, Context<testing::FunctionView>&) { return sample_view(); }, {360, 140});
    const Bounds card = h.window().frame_record().find("card")->bounds;
    const std::filesystem::path part = std::filesystem::path(::testing::TempDir()) / "screenshot_part.png";
    ASSERT_TRUE(headless::save_png(h.window(), part, card));
    cairo_surface_t* saved = cairo_image_surface_create_from_png(part.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(saved), 150);
    EXPECT_EQ(cairo_image_surface_get_height(saved), 90);
    cairo_surface_destroy(saved);

    auto same = headless::compare_with_png(h.window(), part, 0, card);
    ASSERT_TRUE(same.has_value()) << same.error();
    EXPECT_EQ(same->max_channel_difference, 0);
    // As large as the card, over the blue button.
    const Bounds over_button{h.window().frame_record().find("button")->bounds.origin, card.size};
    auto other = headless::compare_with_png(h.window(), part, 0, over_button);
    ASSERT_TRUE(other.has_value()) << other.error();
    EXPECT_GT(other->differing_fraction, 0.1);
    EXPECT_FALSE(headless::compare_with_png(h.window(), part, 0).has_value()) << "the whole frame is larger";
    std::filesystem::remove(part);
}

}  // namespace
}  // namespace gui

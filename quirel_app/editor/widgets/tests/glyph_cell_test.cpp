#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/widgets/glyph_cell.hpp"

namespace quirel_app::editor::widgets {
namespace {

TEST(GlyphCell, IdsByHexValueAndInsertsOnClick) {
    std::vector<char32_t> inserted;
    gui_kit::testing::KitHarness h{[&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        const GlyphInsert insert = [&](char32_t c, gui::Window&, gui::App&) { inserted.push_back(c); };
        return gui::div()
            .child(glyph_cell(U'\U0001F600', gui::rgba(0x00000012), insert))
            .child(glyph_cell(U'\u00E9', gui::rgba(0x00000012), insert))
            .into_element();
    }};
    const std::string dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("#glyph-1f600"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'\xF0\x9F\x98\x80'"), std::string::npos) << dump;
    EXPECT_FLOAT_EQ(h.bounds("glyph-e9")->size.width, 36);
    ASSERT_TRUE(h.input().click("glyph-1f600"));
    EXPECT_EQ(inserted, std::vector<char32_t>{U'\U0001F600'});
}

}  // namespace
}  // namespace quirel_app::editor::widgets

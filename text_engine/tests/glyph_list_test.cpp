#include <gtest/gtest.h>

#include <vector>

#include "text_engine/glyph_list.hpp"

namespace text_engine {
namespace {

// Every glyph reads back as it was placed, whichever form the list keeps it in.
TEST(GlyphList, ReadsBackEveryGlyphAsPlaced) {
    struct Case {
        const char* name;
        std::vector<PlacedGlyph> glyphs;
        bool compact;
    };
    const std::vector<Case> cases = {
        {"a left-to-right run far into its paragraph",
         {{70'000, 3, 1.5f, 6.25f}, {70'001, 0xFFFE, 7.75f, 0.1f}, {70'003, 0, 7.85f, 0.0f}},
         true},
        {"a right-to-left run, clusters falling",
         {{9, 40, 0.0f, 5.0f}, {4, 41, 5.0f, 5.0f}, {0, 42, 10.0f, 5.0f}},
         true},
        {"an inline object's place", {{12, 5, 0.0f, 3.0f}, {13, kNoGlyph, 3.0f, 20.0f}}, true},
        {"a glyph id at the reserved value", {{0, 0xFFFF, 0.0f, 4.0f}, {1, 7, 4.0f, 4.0f}}, false},
        {"a glyph id past 16 bits", {{0, 0x1'0000, 0.0f, 4.0f}}, false},
        {"clusters 64 KiB apart", {{5, 1, 0.0f, 1.0f}, {5 + 0x1'0000, 2, 1.0f, 1.0f}}, false},
        {"clusters just within 64 KiB", {{5, 1, 0.0f, 1.0f}, {5 + 0xFFFF, 2, 1.0f, 1.0f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GlyphList list(c.glyphs);
        EXPECT_EQ(list.compact(), c.compact);
        ASSERT_EQ(list.size(), c.glyphs.size());
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) EXPECT_EQ(PlacedGlyph(list[i]), c.glyphs[i]) << i;
        EXPECT_EQ(std::vector<PlacedGlyph>(list.begin(), list.end()), c.glyphs);
        GlyphList moved = list;
        moved.shift(2.5f);
        EXPECT_TRUE(list.shares(GlyphList(list)));
        EXPECT_FALSE(moved.shares(list));
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
            EXPECT_EQ(moved[i].x, c.glyphs[i].x + 2.5f);
            EXPECT_EQ(moved[i].cluster, c.glyphs[i].cluster);
            EXPECT_EQ(moved[i].glyph, c.glyphs[i].glyph);
        }
    }
}

}  // namespace
}  // namespace text_engine

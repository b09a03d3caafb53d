#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "text_engine/glyph_list.hpp"

namespace text_engine {
namespace {

// Every field the same bit for bit, so that 0 and -0 or two NaNs are told apart as the list keeps them.
bool same_bits(const PlacedGlyph& a, const PlacedGlyph& b) {
    return a.cluster == b.cluster && a.glyph == b.glyph &&
           std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.advance) == std::bit_cast<std::uint32_t>(b.advance);
}

// A line's glyphs as line content places them: each at the pen, which moves on by its advance.
std::vector<PlacedGlyph> pen_placed(std::size_t count, std::uint32_t first_cluster, int cluster_step,
                                    std::size_t distinct_advances, float start = 36.0f) {
    std::vector<PlacedGlyph> glyphs;
    float pen = start;
    std::uint32_t cluster = first_cluster;
    for (std::size_t i = 0; i < count; ++i) {
        const float advance = 3.0f + 0.37f * static_cast<float>(i % distinct_advances);
        glyphs.push_back({cluster, static_cast<std::uint32_t>(i % 90 + 3), pen, advance});
        pen += advance;
        cluster += static_cast<std::uint32_t>(cluster_step);
    }
    return glyphs;
}

// Every glyph reads back as it was placed, whichever form the list keeps it in.
TEST(GlyphList, ReadsBackEveryGlyphAsPlaced) {
    struct Case {
        const char* name;
        std::vector<PlacedGlyph> glyphs;
        bool compact;
        bool packed;
    };
    std::vector<Case> cases = {
        {"a left-to-right run far into its paragraph",
         {{70'000, 3, 1.5f, 6.25f}, {70'001, 0xFFFE, 7.75f, 0.1f}, {70'003, 0, 7.85f, 0.0f}},
         true,
         true},
        {"a right-to-left run, clusters falling",
         {{9, 40, 0.0f, 5.0f}, {4, 41, 5.0f, 5.0f}, {0, 42, 10.0f, 5.0f}},
         true,
         true},
        {"an inline object's place", {{12, 5, 0.0f, 3.0f}, {13, kNoGlyph, 3.0f, 20.0f}}, true, true},
        {"a glyph id at the reserved value", {{0, 0xFFFF, 0.0f, 4.0f}, {1, 7, 4.0f, 4.0f}}, false, false},
        {"a glyph id past 16 bits", {{0, 0x1'0000, 0.0f, 4.0f}}, false, false},
        {"clusters 64 KiB apart", {{5, 1, 0.0f, 1.0f}, {5 + 0x1'0000, 2, 1.0f, 1.0f}}, false, false},
        {"clusters just within 64 KiB", {{5, 1, 0.0f, 1.0f}, {5 + 0xFFFF, 2, 1.0f, 1.0f}}, true, false},
        {"a whole line, past several anchors", pen_placed(101, 400, 1, 37), true, true},
        {"a right-to-left line, two bytes a character", pen_placed(40, 900, -2, 12), true, true},
        {"the largest offsets", pen_placed(20, 0xFFFF'FFFFu - 19 * 127, 127, 5), true, true},
        {"clusters stepping back by the most", pen_placed(20, 3000, -128, 5), true, true},
        {"clusters stepping by one more than the most", pen_placed(3, 10, 128, 2), true, false},
        {"a line with as many advances as the table holds", pen_placed(256, 0, 1, 256), true, true},
        {"a line with one advance more", pen_placed(257, 0, 1, 257), true, false},
        {"advances of 0 and -0 told apart",
         {{0, 1, 2.0f, 0.0f}, {1, 2, 2.0f, -0.0f}, {2, 3, 2.0f, 1.0f}, {3, 4, 3.0f, 0.0f}},
         true,
         true},
    };
    // A mark placed off the pen, and a line moved to another column: neither follows its pen.
    cases.push_back({"a glyph off its pen", pen_placed(30, 0, 1, 4), true, false});
    cases.back().glyphs[7].x += 0.5f;
    // A glyph kept whole may lie anywhere: it starts the walk.
    cases.push_back({"a glyph kept whole, off its pen", pen_placed(40, 0, 1, 4), true, true});
    for (std::size_t i = GlyphList::kAnchorStep; i < cases.back().glyphs.size(); ++i) {
        std::vector<PlacedGlyph>& g = cases.back().glyphs;
        g[i].x = i == GlyphList::kAnchorStep ? g[i].x + 0.5f : g[i - 1].x + g[i - 1].advance;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GlyphList list(c.glyphs);
        EXPECT_EQ(list.compact(), c.compact);
        EXPECT_EQ(list.packed(), c.packed);
        ASSERT_EQ(list.size(), c.glyphs.size());
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) EXPECT_TRUE(same_bits(list[i], c.glyphs[i])) << i;
        EXPECT_EQ(std::vector<PlacedGlyph>(list.begin(), list.end()), c.glyphs);
        // Backwards and by jumps, as readers that search a line do.
        std::size_t i = c.glyphs.size();
        for (auto it = list.end(); it != list.begin();) EXPECT_TRUE(same_bits(*--it, c.glyphs[--i])) << i;
        for (std::size_t step : {std::size_t{5}, GlyphList::kAnchorStep - 1, GlyphList::kAnchorStep + 1}) {
            auto it = list.begin();
            for (std::size_t j = 0; j < c.glyphs.size(); j += step, it += static_cast<std::ptrdiff_t>(step))
                EXPECT_TRUE(same_bits(*it, c.glyphs[j])) << j;
        }
        // Rises are kept beside the glyphs in every form, and take no room where every glyph has none.
        std::vector<float> rises(c.glyphs.size());
        for (std::size_t i = 0; i < rises.size(); ++i) rises[i] = i % 3 == 1 ? -2.5f : 0.0f;
        const GlyphList raised(c.glyphs, rises);
        GlyphList raised_moved = raised;
        raised_moved.shift(0.5f);
        EXPECT_EQ(raised.packed(), c.packed);
        EXPECT_EQ(GlyphList(c.glyphs, std::vector<float>(c.glyphs.size())).bytes(), list.bytes());
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
            EXPECT_TRUE(same_bits(raised[i], c.glyphs[i])) << i;
            EXPECT_EQ(list.rise(i), 0.0f) << i;
            EXPECT_EQ(raised.rise(i), rises[i]) << i;
            EXPECT_EQ(raised_moved.rise(i), rises[i]) << i;
            EXPECT_EQ(raised_moved[i].x, c.glyphs[i].x + 0.5f) << i;
        }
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

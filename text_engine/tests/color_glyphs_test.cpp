#include <gtest/gtest.h>

#include "text_engine/bitmap_strikes.hpp"
#include "text_engine/color_glyphs.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/tests/test_fonts.hpp"

namespace text_engine {
namespace {

using testing::put_u16;
using testing::put_u32;

FontHandle handle_of(const std::vector<std::uint8_t>& sfnt) {
    auto face = open_face(font_bytes_from_memory(sfnt), 0);
    return face ? new_font_handle(face, "", std::nullopt, 1, 0, false) : nullptr;
}

FontHandle test_handle(const std::string& name) {
    auto face = open_face(read_font_bytes(testing::test_font(name)), 0);
    return face ? new_font_handle(face, name, std::nullopt, 1, 0, false) : nullptr;
}

std::vector<std::uint8_t> head_1000() {
    std::vector<std::uint8_t> head(54, 0);
    head[18] = 0x03, head[19] = 0xE8;
    return head;
}

TEST(PathPen, AppendsElementsThroughItsTransform) {
    PathPen pen;
    pen.move_to(1, 1);
    pen.line_to(2, 1);
    pen.line_to(2, 2);
    pen.close();
    ASSERT_EQ(pen.path().size(), 4u);
    EXPECT_EQ(std::get<geometry::MoveTo>(pen.path()[0]).to, (geometry::Point{1, 1}));
    EXPECT_EQ(std::get<geometry::LineTo>(pen.path()[2]).to, (geometry::Point{2, 2}));
    EXPECT_TRUE(std::holds_alternative<geometry::ClosePath>(pen.path()[3]));

    PathPen flipped(geometry::Affine{2, 0, 0, -2, 10, 20});
    flipped.move_to(1, 1);
    flipped.cubic_to(0, 0, 1, 0, 1, 1);
    EXPECT_EQ(std::get<geometry::MoveTo>(flipped.path()[0]).to, (geometry::Point{12, 18}));
    EXPECT_EQ(std::get<geometry::CurveTo>(flipped.path()[1]).control1, (geometry::Point{10, 20}));
}

TEST(GlyphForChar, UnmappedAndMissingGlyphsAreNone) {
    FontHandle font = test_handle("test_sans");
    ASSERT_TRUE(font);
    EXPECT_TRUE(glyph_for_char(font, 'A').has_value());
    EXPECT_FALSE(glyph_for_char(font, 0x2010).has_value());
    PathPen pen;
    EXPECT_TRUE(draw_glyph_outline(*font->face, *glyph_for_char(font, 'A'), pen));
    EXPECT_EQ(pen.path().size(), 6u);  // a rectangle: move, four lines back to the start, close
    PathPen space;
    EXPECT_FALSE(draw_glyph_outline(*font->face, *glyph_for_char(font, ' '), space));
}

TEST(HasColorGlyphs, HeaderSizesDecide) {
    auto with = [](const std::string& tag, std::uint32_t count, std::size_t length) {
        std::vector<std::uint8_t> table;
        put_u32(table, 0x00030000);
        put_u32(table, count);
        table.resize(length, 0);
        return has_color_glyphs(handle_of(testing::build_sfnt({{"head", head_1000()}, {tag, table}})));
    };
    EXPECT_FALSE(has_color_glyphs(
        handle_of(testing::build_sfnt({{"head", head_1000()}, {"COLR", std::vector<std::uint8_t>(13)}}))));
    EXPECT_TRUE(has_color_glyphs(
        handle_of(testing::build_sfnt({{"head", head_1000()}, {"COLR", std::vector<std::uint8_t>(14)}}))));
    EXPECT_FALSE(with("sbix", 2, 15));
    EXPECT_TRUE(with("sbix", 2, 16));
    EXPECT_FALSE(with("CBLC", 1, 55));
    EXPECT_TRUE(with("CBLC", 1, 56));
    EXPECT_FALSE(with("EBLC", 0, 56));
    // The first present table decides: an sbix without strikes hides a good CBLC.
    std::vector<std::uint8_t> sbix, cblc;
    put_u32(sbix, 0x00010001), put_u32(sbix, 0);
    put_u32(cblc, 0x00030000), put_u32(cblc, 1);
    cblc.resize(56);
    EXPECT_FALSE(has_color_glyphs(
        handle_of(testing::build_sfnt({{"head", head_1000()}, {"sbix", sbix}, {"CBLC", cblc}}))));
    EXPECT_TRUE(has_color_glyphs(test_handle("test_colr")));
    EXPECT_FALSE(has_color_glyphs(test_handle("test_sans")));
}

TEST(ColorGlyphLayers, VersionZeroGlyphWithThreeLayers) {
    FontHandle font = test_handle("test_colr");
    ASSERT_TRUE(font);
    auto glyph = glyph_for_char(font, 'A');
    auto colored = color_glyph_layers(font, *glyph, 64);
    ASSERT_TRUE(colored.has_value());
    auto& layers = std::get<std::vector<ColorLayer>>(*colored);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(std::get<RgbaColor>(std::get<SolidPaint>(layers[0].paint).color), (RgbaColor{1, 0, 0, 1}));
    EXPECT_EQ(std::get<ForegroundColor>(std::get<SolidPaint>(layers[1].paint).color).alpha, 1.0f);
    EXPECT_EQ(std::get<RgbaColor>(std::get<SolidPaint>(layers[2].paint).color), (RgbaColor{0, 0, 0, 1}));
    EXPECT_EQ(layers[0].clip.size(), 6u);
    EXPECT_TRUE(layers[2].transform.is_identity());
    EXPECT_FALSE(color_glyph_layers(font, 0, 64).has_value());  // no record, no strikes
}

TEST(ColorGlyphLayers, VersionOnePaintGraph) {
    FontHandle font = test_handle("test_colr1");
    ASSERT_TRUE(font);
    auto colored = color_glyph_layers(font, *glyph_for_char(font, 'A'), 64);
    ASSERT_TRUE(colored.has_value());
    auto& layers = std::get<std::vector<ColorLayer>>(*colored);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(std::get<RgbaColor>(std::get<SolidPaint>(layers[0].paint).color), (RgbaColor{1, 0, 0, 1}));
    const auto& linear = std::get<LinearPaint>(layers[1].paint);
    ASSERT_EQ(linear.stops.size(), 2u);
    EXPECT_EQ(linear.p1, (geometry::Point{600, 0}));
    EXPECT_EQ(std::get<RgbaColor>(linear.stops[1].color), (RgbaColor{0, 0, 1, 1}));
    EXPECT_EQ(layers[2].transform, geometry::Affine::translate(100, 0));
    EXPECT_EQ(std::get<geometry::MoveTo>(layers[2].clip[0]).to.x, 300.0);  // l2 starts at 200, moved by 100
    EXPECT_EQ(std::get<RgbaColor>(std::get<SolidPaint>(layers[2].paint).color).alpha, 0.5f);
}

TEST(ColorLayerPainter, ClipsFillsAndLimits) {
    std::vector<PaletteEntry> palette{{1, 0, 0, 1}, {0, 1, 0, 0.5f}};
    ColorLayerPainter painter(palette, test_handle("test_sans"));
    painter.fill(SolidBrush{PaletteColor{0, 1}});
    EXPECT_TRUE(painter.layers().empty());  // nothing to clip by

    painter.push_box_clip(0, 0, 10, 10);
    painter.fill(SolidBrush{PaletteColor{1, 0.5f}});
    ASSERT_EQ(painter.layers().size(), 1u);
    EXPECT_EQ(painter.layers()[0].clip.size(), 5u);
    EXPECT_EQ(std::get<RgbaColor>(std::get<SolidPaint>(painter.layers()[0].paint).color).alpha, 0.25f);

    painter.push_glyph_clip(3);  // glyph B's outline now rules
    painter.push_box_clip(0, 0, 1, 1);
    painter.fill(LinearBrush{{0, 0}, {1, 0}, {}});                         // no stops: no layer
    painter.fill(RadialBrush{{0, 0}, -1, {0, 0}, 2, {}});                  // no stops: no layer
    painter.fill(SweepBrush{});                                            // foreground
    painter.fill(SweepBrush{{{0, {0, 1}}, {0.5f, {1, 1}}, {1, {7, 1}}}});  // the middle stop
    ASSERT_EQ(painter.layers().size(), 3u);
    const auto& glyph_clip = painter.layers()[1].clip;
    EXPECT_EQ(glyph_clip.size(), 6u);
    EXPECT_EQ(std::get<geometry::MoveTo>(glyph_clip[0]).to.x, 50.0);  // B's box, not the 1x1 box
    EXPECT_EQ(std::get<ForegroundColor>(std::get<SolidPaint>(painter.layers()[1].paint).color).alpha, 1.0f);
    EXPECT_EQ(std::get<RgbaColor>(std::get<SolidPaint>(painter.layers()[2].paint).color),
              (RgbaColor{0, 1, 0, 0.5f}));

    painter.pop_transform();
    painter.push_transform(geometry::Affine::translate(5, 0));
    painter.pop_transform();
    painter.pop_transform();
    painter.fill(SolidBrush{PaletteColor{0xFFFF, 2.0f}});
    EXPECT_TRUE(painter.layers().back().transform.is_identity());
    EXPECT_EQ(std::get<ForegroundColor>(std::get<SolidPaint>(painter.layers().back().paint).color).alpha,
              1.0f);

    for (int i = 0; i < 5000; ++i) painter.fill(SolidBrush{PaletteColor{0, 1}});
    EXPECT_EQ(painter.layers().size(), ColorLayerPainter::kMaxLayers);
}

std::uint32_t png_width(const GlyphImage& image) {
    const auto& b = *image.png;
    return (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
}

TEST(BitmapStrikes, NearestStrikeThatHasTheGlyph) {
    FontHandle font = test_handle("test_strikes");
    ASSERT_TRUE(font);
    std::uint32_t a = *glyph_for_char(font, 'A');
    std::uint32_t b = *glyph_for_char(font, 'B');
    struct Case {
        std::uint32_t glyph;
        float wanted;
        std::uint32_t strike;
        double top;  // A sits 1/5 em lower than B
    } cases[] = {{a, 32, 40, 800}, {a, 100, 80, 800}, {a, 0, 80, 800}, {a, 20, 20, 800}, {b, 32, 80, 1000}};
    for (const auto& c : cases) {
        auto colored = color_glyph_layers(font, c.glyph, c.wanted);
        ASSERT_TRUE(colored.has_value());
        const auto& image = std::get<GlyphImage>(*colored);
        EXPECT_EQ(png_width(image), c.strike) << "wanted " << c.wanted;
        EXPECT_EQ(image.x1 - image.x0, 1000.0);
        EXPECT_EQ(image.y1, c.top);
    }
}

TEST(BitmapStrikes, RectangleFromABottomEdgeRecord) {
    BitmapRecord r;
    r.png = true;
    r.width = r.height = 100;
    r.y_offset = -20;
    r.ppem_x = r.ppem_y = 100;
    r.units_per_em = 1000;
    r.y_is_bottom = true;
    auto image = image_rectangle(r);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->x0, 0.0);
    EXPECT_EQ(image->x1, 1000.0);
    EXPECT_EQ(image->y1, 800.0);
    EXPECT_EQ(image->y0, -200.0);
    r.width = 0;
    EXPECT_FALSE(image_rectangle(r));
}

TEST(BitmapStrikes, SbixStrikeAtOffsetZeroIsSkipped) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    put_u32(png, 10), put_u32(png, 10);
    std::vector<std::uint8_t> sbix;
    put_u16(sbix, 1), put_u16(sbix, 1), put_u32(sbix, 2), put_u32(sbix, 0), put_u32(sbix, 16);
    put_u16(sbix, 50), put_u16(sbix, 72);
    put_u32(sbix, 16), put_u32(sbix, 16), put_u32(sbix, 16 + 8 + static_cast<std::uint32_t>(png.size()));
    put_u16(sbix, 0), put_u16(sbix, 0), put_u32(sbix, make_tag("png "));
    sbix.insert(sbix.end(), png.begin(), png.end());
    std::vector<std::uint8_t> maxp;
    put_u32(maxp, 0x00005000), put_u16(maxp, 2);
    FontHandle font = handle_of(testing::build_sfnt({{"head", head_1000()}, {"maxp", maxp}, {"sbix", sbix}}));
    auto colored = color_glyph_layers(font, 1, 0);
    ASSERT_TRUE(colored.has_value());
    EXPECT_EQ(std::get<GlyphImage>(*colored).x1, 200.0);  // 10 px at 50 ppem of 1000 units
    EXPECT_FALSE(color_glyph_layers(font, 0, 0).has_value());
}

}  // namespace
}  // namespace text_engine

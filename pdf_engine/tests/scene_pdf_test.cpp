#include "pdf_engine/scene_pdf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "color_management/color_context.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "pdf_engine/picture_encode.hpp"
#include "text_engine/font_bytes.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"

namespace pdf_engine {
namespace {

namespace cm = color_management;
namespace model = layout::model;
namespace scene = layout::scene;

ExportContext context_for(bool converting) {
    ExportContext context;
    context.converts_colors = converting;
    context.srgb = cm::srgb_context();
    context.converter = cm::new_color_converter(context.srgb, cm::generic_cmyk_context(), cm::gray_context());
    if (converting) context.picture_transform = make_picture_transform(context.converter);
    return context;
}

model::Color rgb(float r, float g, float b) {
    return model::Process{model::Rgb{r, g, b}};
}
model::Color cmyk(float c, float m, float y, float k) {
    return model::Process{model::Cmyk{c, m, y, k}};
}

TEST(OutputColor, WithoutConversionEveryColourIsRgb) {
    ExportContext context = context_for(false);
    EXPECT_TRUE(std::holds_alternative<RgbColor>(output_color(context, cmyk(0, 1, 1, 0))));
    const PdfColor spot = output_color(context, model::Spot{"Gold", 1, model::Cmyk{0, 0.2f, 1, 0}});
    ASSERT_TRUE(std::holds_alternative<RgbColor>(spot));
    const PdfColor red = output_color(context, rgb(1, 0, 0));
    ASSERT_TRUE(std::holds_alternative<RgbColor>(red));
    EXPECT_FLOAT_EQ(std::get<RgbColor>(red).r, 1.0f);
    EXPECT_FLOAT_EQ(std::get<RgbColor>(red).g, 0.0f);
}

TEST(OutputColor, WithConversionColoursBecomeCmykAndSpotsSeparations) {
    ExportContext context = context_for(true);
    const PdfColor clamped = output_color(context, cmyk(1.7f, NAN, 0.5f, -1));
    ASSERT_TRUE(std::holds_alternative<CmykColor>(clamped));
    const CmykColor& c = std::get<CmykColor>(clamped);
    EXPECT_EQ(c.c, 1.0f);
    EXPECT_EQ(c.m, 0.0f);
    EXPECT_EQ(c.y, 0.5f);
    EXPECT_EQ(c.k, 0.0f);
    EXPECT_TRUE(std::holds_alternative<CmykColor>(output_color(context, rgb(1, 0, 0))));
    EXPECT_TRUE(std::holds_alternative<GrayColor>(output_color(context, model::Process{model::Gray{0.5f}})));
    const PdfColor spot = output_color(context, model::Spot{"Gold", -0.3f, model::Cmyk{0, 0.2f, 1, 0}});
    ASSERT_TRUE(std::holds_alternative<SpotColor>(spot));
    EXPECT_EQ(std::get<SpotColor>(spot).name, "Gold");
    EXPECT_EQ(std::get<SpotColor>(spot).tint, 0.0f);
    EXPECT_FLOAT_EQ(std::get<SpotColor>(spot).alternate.m, 0.2f);
    // An RGB alternate goes through the target profile.
    const PdfColor converted = output_color(context, model::Spot{"Red", 1, model::Rgb{1, 0, 0}});
    EXPECT_GT(std::get<SpotColor>(converted).alternate.m, 0.5f);
}

// What a colour writes into a page's content.
std::string written_color(const PdfColor& color) {
    PdfResources resources;
    ResourceUsage usage;
    std::string content;
    set_color(resources, content, usage, color, false);
    return content;
}

TEST(OutputColor, PagesSharingTheirConversionsGetEachColourAsAPageAlone) {
    const std::vector<model::Color> colors{cmyk(0, 0, 0, 1),
                                           rgb(1, 0, 0),
                                           cmyk(0, 1, 1, 0),
                                           model::Process{model::Gray{0.5f}},
                                           model::Spot{"Gold", 1, model::Cmyk{0, 0.2f, 1, 0}},
                                           model::Spot{"Gold", 0.4f, model::Cmyk{0, 0.2f, 1, 0}},
                                           rgb(0, 0, 1)};
    for (const bool converting : {false, true}) {
        ExportContext file = context_for(converting);
        file.converted_colors = std::make_shared<ConvertedColors>();
        // One page meets the colours in order, the other backwards, each after the other's conversions.
        ExportContext forward = page_context(file), backward = page_context(file);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            for (const auto& [page, color] :
                 {std::pair{&forward, colors[i]}, std::pair{&backward, colors[colors.size() - 1 - i]}}) {
                ExportContext alone = context_for(converting);
                EXPECT_EQ(written_color(output_color(*page, color)),
                          written_color(output_color(alone, color)))
                    << "colour " << i << (converting ? ", converting" : "");
            }
        }
    }
}

TEST(PdfPaint, ARadialGradientIsCentredOnItsStart) {
    ExportContext context = context_for(false);
    scene::GradientPaint gradient;
    gradient.stops = {{0, rgb(1, 1, 1)}, {1, rgb(0, 0, 0)}};
    gradient.start = {10, 10};
    gradient.end = {13, 14};
    gradient.radial = true;
    const PdfPaint paint = pdf_paint(context, gradient);
    ASSERT_TRUE(std::holds_alternative<RadialPaint>(paint));
    const auto& radial = std::get<RadialPaint>(paint);
    EXPECT_EQ(radial.cx, 10);
    EXPECT_EQ(radial.cy, 10);
    EXPECT_DOUBLE_EQ(radial.radius, 5);
    EXPECT_EQ(radial.stops.size(), 2u);
}

std::shared_ptr<const std::vector<std::uint8_t>> png_picture() {
    const std::string pixels(4 * 4 * 3, '\x80');
    const std::string png = encode_rgb_png(pixels, 4, 4).value();
    return std::make_shared<std::vector<std::uint8_t>>(png.begin(), png.end());
}

scene::PictureNode picture(std::uint64_t id, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    scene::PictureNode node;
    node.picture_id = id;
    node.length = bytes->size();
    node.bytes = std::move(bytes);
    node.placement = {100, 0, 0, 50, 10, 20};
    return node;
}

TEST(EmitSceneNodes, APictureIsPreparedOnceAndABrokenOneLeftOut) {
    ExportContext context = context_for(false);
    const auto png = png_picture();
    const std::vector<scene::SceneNode> nodes{picture(7, png), picture(7, png),
                                              picture(9, std::make_shared<std::vector<std::uint8_t>>(10, 1)),
                                              picture(7, png)};
    std::vector<PdfNode> out;
    emit_scene_nodes(context, nodes, false, out);
    EXPECT_EQ(context.pictures.size(), 1u);
    ASSERT_EQ(out.size(), 3u);
    for (const PdfNode& node : out) {
        const auto& group = std::get<GroupNode>(node.kind);
        EXPECT_EQ(group.opacity, 1.0f);
        EXPECT_EQ(std::get<ImageNode>(group.children.at(0).kind).image, 0u);
    }
    EXPECT_FALSE(context.picture_failure);
}

TEST(EmitSceneNodes, ConvertingTurnsRgbPicturesIntoCmykOrFlagsThem) {
    ExportContext context = context_for(true);
    ASSERT_TRUE(context.picture_transform.has_value());
    std::vector<PdfNode> out;
    emit_scene_nodes(context, {picture(1, png_picture())}, false, out);
    ASSERT_EQ(context.pictures.size(), 1u);
    EXPECT_EQ(context.pictures[0].kind, PdfImage::Kind::Cmyk);
    EXPECT_EQ(context.pictures[0].data->size(), 4u * 4 * 4);
    EXPECT_FALSE(context.picture_failure);

    context.picture_transform.reset();
    emit_scene_nodes(context, {picture(2, png_picture())}, false, out);
    EXPECT_EQ(context.pictures.back().kind, PdfImage::Kind::Rgb);
    EXPECT_TRUE(context.picture_failure);
}

TEST(EmitSceneNodes, LinksAndGroups) {
    ExportContext context = context_for(false);
    context.page_map = std::make_shared<const std::map<std::uint64_t, std::uint64_t>>(
        std::map<std::uint64_t, std::uint64_t>{{0, 0}});
    scene::GroupNode group;
    group.opacity = 0.5f;
    group.blend = layout::model::BlendMode::Multiply;
    scene::PathNode path;
    path.path = {geometry::MoveTo{{0, 0}}, geometry::LineTo{{10, 0}}, geometry::LineTo{{10, 10}},
                 geometry::ClosePath{}};
    path.fill = scene::SolidPaint{rgb(0, 0, 1)};
    path.stroke = scene::SceneStroke{{2, 1}, scene::SolidPaint{rgb(0, 0, 0)}, 0.5, true};
    group.children = {path};
    const std::vector<scene::SceneNode> nodes{
        group,
        scene::LinkNode{scene::UrlTarget{"https://example.com"}, {0, 0, 5, 5}},
        scene::LinkNode{scene::PageTarget{0}, {0, 0, 5, 5}},
        scene::LinkNode{scene::PageTarget{4}, {0, 0, 5, 5}},
    };
    std::vector<PdfNode> off, on;
    emit_scene_nodes(context, nodes, false, off);
    emit_scene_nodes(context, nodes, true, on);
    ASSERT_EQ(off.size(), 1u);
    const auto& made = std::get<GroupNode>(off[0].kind);
    EXPECT_EQ(made.opacity, 0.5f);
    EXPECT_EQ(made.blend, layout::model::BlendMode::Multiply);
    ASSERT_EQ(made.children.size(), 2u);  // the fill, then the stroke
    EXPECT_TRUE(std::holds_alternative<FillNode>(made.children[0].kind));
    EXPECT_TRUE(std::get<StrokeNode>(made.children[1].kind).round_cap);
    ASSERT_EQ(on.size(), 3u);  // the page that is not exported gets no link
    EXPECT_EQ(std::get<std::string>(std::get<LinkNode>(on[1].kind).target), "https://example.com");
    EXPECT_EQ(std::get<InternalTarget>(std::get<LinkNode>(on[2].kind).target).page, 0u);
}

TEST(EmitSceneNodes, GlyphRunsBecomeTextOfOneRegisteredFont) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto face = text_engine::open_face(text_engine::read_font_bytes(path), 0);
    ASSERT_TRUE(face);
    const auto font = text_engine::new_font_handle(face, "DejaVu Sans", std::nullopt, 1, 0, false);
    const auto slanted = text_engine::new_font_handle(face, "DejaVu Sans", 12.0f, 1, 0, false);
    scene::GlyphRunNode run;
    run.font = font;
    run.add_glyph(36, 0, 0, "A");
    run.add_glyph(70000, 10, 0, "?");
    run.add_glyph(37, 20, 0, "B");
    run.font_size = 12;
    run.color = rgb(0, 0, 0);
    scene::GlyphRunNode other = run;
    other.font = slanted;
    ExportContext context = context_for(false);
    std::vector<PdfNode> out;
    emit_scene_nodes(context, {run, run, other}, false, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(context.fonts.size(), 2u);  // the slanted handle is a font of its own
    const auto& text = std::get<GlyphRunNode>(out[0].kind);
    ASSERT_EQ(text.glyphs.size(), 2u);  // the id beyond 16 bits is left out
    EXPECT_EQ(text.glyphs[1].glyph, 37);
    EXPECT_EQ(text.text_of(text.glyphs[1]), "B");
    EXPECT_EQ(text.font, 0u);
    EXPECT_EQ(std::get<GlyphRunNode>(out[1].kind).font, 0u);
    EXPECT_EQ(std::get<GlyphRunNode>(out[2].kind).font, 1u);
    EXPECT_EQ(std::get<GlyphRunNode>(out[2].kind).skew, 12.0f);
}

// Capitals drawn for small letters (all capitals, small capitals) read as the small letters in a second
// entry of the font, so that the font's real capitals keep reading as capitals; a space stays in the
// piece it follows.
TEST(EmitSceneNodes, CapitalsDrawnForSmallLettersReadInAFontEntryOfTheirOwn) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto face = text_engine::open_face(text_engine::read_font_bytes(path), 0);
    ASSERT_TRUE(face);
    const auto font = text_engine::new_font_handle(face, "DejaVu Sans", std::nullopt, 1, 0, false);
    const auto capital_a = text_engine::glyph_for_char(font, 'A');
    const auto capital_b = text_engine::glyph_for_char(font, 'B');
    const auto space = text_engine::glyph_for_char(font, ' ');
    ASSERT_TRUE(capital_a && capital_b && space);
    scene::GlyphRunNode run;  // "Ab a" in small capitals
    run.font = font;
    run.add_glyph(*capital_a, 0, 0, "A");
    run.add_glyph(*capital_b, 10, 0, "b");
    run.add_glyph(*space, 20, 0, " ");
    run.add_glyph(*capital_a, 30, 0, "a");
    run.font_size = 12;
    run.color = rgb(0, 0, 0);
    ExportContext context = context_for(false);
    std::vector<PdfNode> out;
    emit_scene_nodes(context, {run}, false, out);
    ASSERT_EQ(out.size(), 2u);
    const auto& capitals = std::get<GlyphRunNode>(out[0].kind);
    const auto& small = std::get<GlyphRunNode>(out[1].kind);
    EXPECT_EQ(context.fonts.size(), 2u);
    EXPECT_NE(capitals.font, small.font);
    ASSERT_EQ(capitals.glyphs.size(), 1u);
    EXPECT_EQ(capitals.text_of(capitals.glyphs[0]), "A");
    ASSERT_EQ(small.glyphs.size(), 3u);
    EXPECT_EQ(small.text_of(small.glyphs[0]), "b");
    EXPECT_EQ(small.text_of(small.glyphs[1]), " ");
    EXPECT_EQ(small.text_of(small.glyphs[2]), "a");
    EXPECT_EQ(small.glyphs[2].glyph, *capital_a);
}

TEST(EmitSceneNodes, ColourGlyphsComeFirstAndTheRestAsText) {
    const char* emoji_path = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    if (!std::filesystem::exists(emoji_path)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    auto face = text_engine::open_face(text_engine::read_font_bytes(emoji_path), 0);
    ASSERT_TRUE(face);
    const auto font = text_engine::new_font_handle(face, "Noto Color Emoji", std::nullopt, 2, 0, false);
    const auto smile = text_engine::glyph_for_char(font, 0x1F600);
    ASSERT_TRUE(smile.has_value());
    scene::GlyphRunNode run;
    run.font = font;
    run.font_size = 20;
    run.add_glyph(*smile, 0, 20, "\xF0\x9F\x98\x80");
    run.add_glyph(*smile, 25, 20, "\xF0\x9F\x98\x80");
    ExportContext context = context_for(false);
    std::vector<PdfNode> out;
    emit_scene_nodes(context, {run}, false, out);
    // Two pictures of one prepared bitmap, then the glyphs again as invisible text for their characters.
    ASSERT_EQ(out.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(std::get<ImageNode>(out[i].kind).image, 0u);
    EXPECT_EQ(context.pictures.size(), 1u);
    const auto& hidden = std::get<GlyphRunNode>(out[2].kind);
    EXPECT_TRUE(hidden.invisible);
    ASSERT_EQ(hidden.glyphs.size(), 2u);
    EXPECT_EQ(hidden.text_of(hidden.glyphs[1]), "\xF0\x9F\x98\x80");
    EXPECT_EQ(hidden.glyphs[1].x, 25.0f);
    EXPECT_EQ(hidden.size, 20.0f);
    EXPECT_EQ(context.fonts.size(), 1u);

    // A glyph without a colour form (the space) is written as drawn text after them.
    const auto space = text_engine::glyph_for_char(font, 0x20);
    if (!space) return;
    run.add_glyph(*space, 50, 20, " ");
    out.clear();
    emit_scene_nodes(context, {run}, false, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(std::get<GlyphRunNode>(out[3].kind).glyphs.size(), 1u);
    EXPECT_FALSE(std::get<GlyphRunNode>(out[3].kind).invisible);
}

model::Document pages_of(std::size_t count, bool facing) {
    model::Document document;
    document.setup.width = 100;
    document.setup.height = 200;
    document.setup.facing = facing;
    document.setup.bleed = model::Insets{1, 3, 2, 5};  // top, left, bottom, right
    document.pages.resize(count);
    return document;
}

TEST(TransformSceneNode, MovesPathsTheirGradientsPicturesAndLinks) {
    const geometry::Affine move = geometry::Affine::translate(100, 0);
    scene::PathNode path;
    path.path = {geometry::MoveTo{{1, 2}}, geometry::LineTo{{3, 4}}};
    path.fill = scene::GradientPaint{{}, {0, 0}, {10, 0}, false};
    scene::SceneNode node = path;
    transform_scene_node(node, move);
    const auto& moved = std::get<scene::PathNode>(node);
    EXPECT_EQ(std::get<geometry::MoveTo>(moved.path[0]).to.x, 101);
    // The gradient keeps its place on the path it fills.
    EXPECT_EQ(std::get<scene::GradientPaint>(*moved.fill).start.x, 100);
    EXPECT_EQ(std::get<scene::GradientPaint>(*moved.fill).end.x, 110);

    scene::GroupNode group;
    group.children = {scene::LinkNode{scene::UrlTarget{"https://a.example"}, {0, 0, 5, NAN}},
                      picture(1, png_picture())};
    node = group;
    transform_scene_node(node, move);
    const auto& children = std::get<scene::GroupNode>(node).children;
    const geometry::Rect& area = std::get<scene::LinkNode>(children[0]).area;
    EXPECT_EQ(area.x0, 100);
    EXPECT_EQ(area.x1, 105);
    EXPECT_EQ(area.y0, 0);
    EXPECT_EQ(std::get<scene::PictureNode>(children[1]).placement.e, 110);
}

TEST(ExportSpreads, PagesAndSpreadsFollowTheList) {
    using Spreads = std::vector<std::vector<std::size_t>>;
    const model::Document five = pages_of(5, true);
    EXPECT_EQ(export_spreads(five, {}, false), (Spreads{{0}, {1}, {2}, {3}, {4}}));
    EXPECT_EQ(export_spreads(five, {7, 2, 2}, false), (Spreads{{2}, {2}}));
    EXPECT_EQ(export_spreads(five, {}, true), (Spreads{{0}, {1, 2}, {3, 4}}));
    EXPECT_EQ(export_spreads(five, {4, 1}, true), (Spreads{{1}, {4}}));
    EXPECT_EQ(export_spreads(pages_of(3, false), {}, true), (Spreads{{0}, {1}, {2}}));
}

TEST(ExportPdf, ATargetThatIsNotCmykFailsBeforeDrawing) {
    const model::Document document = pages_of(1, false);
    PdfOptions options;
    options.output_intent = cm::srgb_context();
    EXPECT_EQ(export_pdf(document, {}, options).error(), model::ExportError::ProfileNotCmykFile);
    options.output_intent = OutputProfile{"", cm::generic_cmyk_context()};  // no ICC bytes
    EXPECT_EQ(export_pdf(document, {}, options).error(), model::ExportError::ProfileNotCmykFile);
    options.output_intent = std::monostate{};
    options.pages = {9};
    EXPECT_EQ(export_pdf(document, {}, options).error(), model::ExportError::NoPages);
}

TEST(ExportPdf, AnExportWithoutIntentReadsTheCmykProfileOnlyForACmykColour) {
    if (cm::default_cmyk_loaded()) GTEST_SKIP() << "an earlier test in this process read the profile";
    ASSERT_TRUE(export_pdf(pages_of(1, false), {}, PdfOptions{}));
    EXPECT_FALSE(cm::default_cmyk_loaded());

    // The converter such an export draws with.
    ExportContext context;
    context.srgb = cm::srgb_context();
    context.converter = cm::new_color_converter(context.srgb, nullptr, cm::gray_context());
    ASSERT_TRUE(std::holds_alternative<RgbColor>(output_color(context, rgb(1, 0, 0))));
    EXPECT_FALSE(cm::default_cmyk_loaded());
    const PdfColor ink = output_color(context, cmyk(0, 1, 1, 0));
    EXPECT_TRUE(cm::default_cmyk_loaded());
    auto system = cm::default_cmyk_context();
    ExportContext given = context;
    given.converter = cm::new_color_converter(context.srgb, system ? *system : cm::generic_cmyk_context(),
                                              cm::gray_context());
    const RgbColor got = std::get<RgbColor>(ink);
    const RgbColor expected = std::get<RgbColor>(output_color(given, cmyk(0, 1, 1, 0)));
    EXPECT_EQ(got.r, expected.r);
    EXPECT_EQ(got.g, expected.g);
    EXPECT_EQ(got.b, expected.b);
}

TEST(ExportPdf, SpreadsSitSideBySideWithTheBleedOfEachSide) {
    model::Document document = pages_of(3, true);
    document.info.title = "  ";
    PdfOptions options;
    options.spreads = true;
    options.include_bleed = true;
    options.fallback_title = "book.pdf";
    const std::string file = export_pdf(document, {}, options).value();
    // The spread of pages 1 (left: bleed 5 on its left) and 2 (right: 3 on its left, 5 on its right).
    EXPECT_NE(file.find("/MediaBox [0 0 210 203]"), std::string::npos) << file.substr(0, 2000);
    EXPECT_NE(file.find("/TrimBox [5 2 205 202]"), std::string::npos);
    EXPECT_NE(file.find("/MediaBox [0 0 108 203]"), std::string::npos);  // page 0 alone: 3 left, 5 right
    EXPECT_NE(file.find("/Title (book.pdf)"), std::string::npos);
}

}  // namespace
}  // namespace pdf_engine

#include <gtest/gtest.h>

#include <string>

#include "base/json_parse.hpp"
#include "doc_format/color_json.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/item_json.hpp"
#include "doc_format/story_json.hpp"
#include "doc_format/style_json.hpp"
#include "doc_format/tests/fixtures.hpp"
#include "layout/model/color.hpp"

namespace doc_format {
namespace {

using namespace fixtures;
using base::json::Value;

std::string layout_json(const model::Document& document) {
    std::string out;
    EXPECT_TRUE(write_document_json(document, out));
    return out;
}

TEST(ItemJson, RectangleWithNothingSet) {
    EXPECT_EQ(compact(item_to_json(rectangle(9, 1))),
              R"({"id":9,"name":"","layer":1,"kind":{"Shape":"Rectangle"},)"
              R"("bounds":{"x0":0.0,"y0":0.0,"x1":10.0,"y1":10.0},"transform":[1.0,0.0,0.0,1.0,0.0,0.0],)"
              R"("frame_shape":null,"style":null,"appearance":{},"locked":false,"hidden":false,"link":null,)"
              R"("overrides":null})");
}

TEST(ItemJson, TextFrameWritesPathOnlyWhenSet) {
    model::Item frame = text_frame(4, 2);
    EXPECT_EQ((*item_to_json(frame)).find("kind")->find("Text")->size(), 6u);
    std::get<model::TextFrame>(frame.kind).path = model::PathText{0.25, true, -3.0};
    const Value written = *item_to_json(frame);
    EXPECT_EQ(compact(*written.find("kind")),
              R"({"Text":{"story":2,"columns":1,"gutter":12.0,"vertical":"Top","auto_height":false,)"
              R"("balance":false,"path":{"start":0.25,"flip":true,"shift":-3.0}}})");
}

TEST(ItemJson, GroupsNestAndKeepOrder) {
    model::Item inner;
    inner.id = 2;
    inner.kind = model::Group{};
    model::Item outer;
    outer.id = 1;
    outer.kind = model::Group{{inner, rectangle(3, 0)}};
    const Value written = *item_to_json(outer);
    const Value& children = *written.find("kind")->find("Group");
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(compact(*children[0].find("kind")), R"({"Group":[]})");
    EXPECT_EQ(children[1].find("id")->as_u64(), 3u);
}

TEST(ItemJson, ShapesAndPathElements) {
    EXPECT_EQ(compact(shape_to_json(model::Polygon{6, 0.5})), R"({"Polygon":{"sides":6,"star_inset":0.5}})");
    EXPECT_EQ(compact(shape_to_json(model::Ellipse{})), R"("Ellipse")");
    EXPECT_EQ(compact(shape_to_json(model::Line{})), R"("Line")");
    const model::Path triangle{{geometry::MoveTo{{0, 0}}, geometry::LineTo{{10, 0}}, geometry::LineTo{{5, 8}},
                                geometry::ClosePath{}}};
    EXPECT_EQ(compact(shape_to_json(triangle)),
              R"({"Path":[{"MoveTo":{"x":0.0,"y":0.0}},{"LineTo":{"x":10.0,"y":0.0}},)"
              R"({"LineTo":{"x":5.0,"y":8.0}},"ClosePath"]})");
    const model::Path curves{{geometry::QuadTo{{1, 2}, {3, 4}}, geometry::CurveTo{{1, 1}, {2, 2}, {3, 3}}}};
    EXPECT_EQ(compact(shape_to_json(curves)),
              R"({"Path":[{"QuadTo":[{"x":1.0,"y":2.0},{"x":3.0,"y":4.0}]},)"
              R"({"CurveTo":[{"x":1.0,"y":1.0},{"x":2.0,"y":2.0},{"x":3.0,"y":3.0}]}]})");
    EXPECT_EQ(compact(shape_to_json(model::Path{})), R"({"Path":[]})");
}

TEST(ItemJson, AppearanceFillUnsetOrNone) {
    model::Appearance appearance;
    EXPECT_EQ(compact(appearance_to_json(appearance)), "{}");
    appearance.fill = model::Paint{model::NoPaint{}};
    EXPECT_EQ(compact(appearance_to_json(appearance)), R"({"fill":"None"})");
}

TEST(ItemJson, OverridesAndExtraComeLast) {
    model::Item item = rectangle(9, 1);
    item.overrides = 4;
    item.extra.insert("later", Value(2));
    const std::string written = compact(item_to_json(item));
    EXPECT_TRUE(written.ends_with(R"("link":null,"overrides":4,"later":2})")) << written;

    Value object = Value::object();
    item_overrides_to_json(object, std::nullopt);
    EXPECT_EQ(compact(object), R"({"overrides":null})");
}

// What reading refuses is never written: a number that is not finite gets the value reading would
// repair it to, and an unknown member named like a known key is left out.
TEST(ItemJson, NothingUnreadableIsWritten) {
    model::Item item = rectangle(9, 1);
    item.transform.c = nan;
    item.bounds.x1 = nan;
    item.kind = model::ImageFrame{std::nullopt, model::ImageFit::Manual, {nan, 5.0}, nan};
    item.appearance.stroke = model::Stroke{};
    item.appearance.stroke->width = nan;
    item.appearance.opacity = std::numeric_limits<float>::infinity();
    item.appearance.fade = model::Fade{true, std::nanf(""), std::nanf(""), nan};
    item.extra.insert("id", Value("duplicate"));
    const Value written = *item_to_json(item);
    EXPECT_EQ(compact(*written.find("transform")), "[1.0,0.0,0.0,1.0,0.0,0.0]");
    EXPECT_EQ(written.find("bounds")->find("x1")->as_f64(), 0.0);
    EXPECT_EQ(compact(*written.find("kind")),
              R"({"Image":{"asset":null,"fit":"Manual","offset":[0.0,0.0],"scale":1.0}})");
    EXPECT_EQ(compact(*written.find("appearance")),
              R"({"stroke":{"paint":"None","width":1.0,"dash":"Solid","start":"None","end":"None"},)"
              R"("opacity":1.0,"fade":{"on":true,"start":0.0,"end":1.0,"angle":0.0}})");
    EXPECT_EQ(written.find("id")->as_u64(), 9u);
    EXPECT_EQ(written.size(), 13u);
}

TEST(ColorJson, StandardForms) {
    const auto swatches = model::standard_swatches();
    EXPECT_EQ(swatches[1].name, "Black");
    EXPECT_EQ(compact(color_to_json(swatches[1].color)),
              R"({"model":"cmyk","c":0.0,"m":0.0,"y":0.0,"k":1.0})");
    EXPECT_EQ(compact(paint_to_json(model::Solid{model::SwatchRef{9}, 1.0f})),
              R"({"Solid":{"color":{"Swatch":9},"tint":1.0}})");
    EXPECT_EQ(compact(color_ref_to_json(model::Color{model::Process{model::Gray{0.5f}}})),
              R"({"Color":{"model":"gray","v":0.5}})");
    EXPECT_EQ(compact(color_to_json(model::Spot{"Gold", 0.8f, model::Rgb{1.0f, 0.0f, 0.2f}})),
              R"({"name":"Gold","tint":0.800000011920929,"alternate":{"model":"rgb","r":1.0,"g":0.0,)"
              R"("b":0.20000000298023224}})");
    EXPECT_EQ(compact(process_to_json(model::Lab{50.0f, -1.0f, std::nanf("")})),
              R"({"model":"lab","l":50.0,"a":-1.0,"b":0.0})");
    EXPECT_EQ(
        compact(gradients_to_json({Saved{"Sky", model::Gradient{model::GradientKind::Linear, 90.0f, {}}}})),
        R"([{"name":"Sky","paint":{"Gradient":{"kind":"Linear","angle":90.0,"stops":[]}}}])");
}

TEST(StoryJson, ParagraphForms) {
    model::Para para = plain_para("Hello");
    EXPECT_EQ(compact(para_to_json(para)), R"({"runs":[{"text":"Hello"}]})");
    para.style = "body";
    EXPECT_EQ(compact(para_to_json(para)), R"({"style":"body","runs":[{"text":"Hello"}]})");
    para.props->align = model::Align::right();
    EXPECT_EQ(compact(para_to_json(para)),
              R"({"style":"body","props":{"align":"Right"},"runs":[{"text":"Hello"}]})");
    para.props = {};
    para.list = model::set_to_none<model::List>();
    EXPECT_EQ(compact(para_to_json(para)), R"({"style":"body","runs":[{"text":"Hello"}],"list":null})");
    para.list.reset();
    para.start = model::ParaStart::NextColumn;
    EXPECT_EQ(compact(para_to_json(para)),
              R"({"style":"body","runs":[{"text":"Hello"}],"start":"NextColumn"})");
}

TEST(StoryJson, SpecialRuns) {
    model::Para para;
    para.runs.push_back(
        model::Run{"", std::nullopt, {}, model::RunSpecial{model::PageNumber{}}, std::nullopt});
    EXPECT_EQ(compact(para_to_json(para)), R"({"runs":[{"text":"","special":{"PageNumber":"Current"}}]})");
    para.runs[0].props->size = 9.0f;
    EXPECT_EQ(compact(para_to_json(para)),
              R"({"runs":[{"text":"","props":{"size":9.0},"special":{"PageNumber":"Current"}}]})");
    para.runs[0].props = {};
    para.runs[0].special = model::RunSpecial{model::AnchoredObject{rectangle(5, 1)}};
    std::get<model::AnchoredObject>(*para.runs[0].special).item->extra.insert("k", Value(true));
    const std::string written = compact(para_to_json(para));
    EXPECT_TRUE(written.starts_with(R"({"runs":[{"text":"","special":{"Object":{"id":5,)")) << written;
    EXPECT_TRUE(written.ends_with(R"("overrides":null,"k":true}}}]})")) << written;
}

TEST(StoryJson, StoriesTablesAndCells) {
    model::Story story;
    story.id = 3;
    EXPECT_EQ(compact(story_to_json(story)), R"({"id":3,"blocks":[],"frames":[]})");
    model::Table table;
    table.columns = {40.0};
    table.rows = {nan};
    model::Cell cell;
    cell.paragraphs.push_back(plain_para("x"));
    table.cells.push_back(cell);
    story.blocks.push_back(table);
    story.blocks.push_back(plain_para("after"));
    EXPECT_EQ(
        compact(story_to_json(story)),
        R"({"id":3,"blocks":[{"Table":{"columns":[40.0],"rows":[18.0],"header_rows":0,"footer_rows":0,)"
        R"("cells":[{"row":0,"column":0,"row_span":1,"column_span":1,"paragraphs":[{"runs":[{"text":"x"}]}],)"
        R"("props":{}}],"space":4.0}},{"Para":{"runs":[{"text":"after"}]}}],"frames":[]})");
}

TEST(StyleJson, NamedStylesAndProperties) {
    model::ParagraphStyle nothing{"p", "P", std::nullopt, std::nullopt, {}};
    model::Styles styles;
    styles.sheet.paragraph_styles.push_back(nothing);
    model::ParagraphStyle justified{"j", "J", "p", "p", {}};
    justified.props.paragraph.align = model::Align::justify(model::AlignKind::Left);
    justified.props.paragraph.space_after = 5.0f;
    styles.sheet.paragraph_styles.push_back(justified);
    model::CharacterStyle painted{"c", "C", std::nullopt, std::nullopt, {}};
    painted.props.paint = 6;
    styles.sheet.character_styles.push_back(painted);
    const Value written = *styles_to_json(styles);
    const Value& sheet = *written.find("sheet");
    EXPECT_EQ(compact(sheet.find("paragraph_styles")->items()[0]),
              R"({"id":"p","name":"P","based_on":null,"next":null,"props":{"paragraph":{},"character":{}}})");
    EXPECT_EQ(
        compact(sheet.find("paragraph_styles")->items()[1]),
        R"({"id":"j","name":"J","based_on":"p","next":"p","props":{"paragraph":{"align":{"Justify":"Left"},)"
        R"("space_after":5.0},"character":{}}})");
    EXPECT_EQ(compact(sheet.find("character_styles")->items()[0]),
              R"({"id":"c","name":"C","based_on":null,"next":null,"props":{"paint":6}})");
}

TEST(StyleJson, BaseStylesWriteEveryKey) {
    const model::Styles styles;
    const Value written = *styles_to_json(styles);
    const Value& base_character = *written.find("sheet")->find("base_character");
    EXPECT_EQ(base_character.size(), 17u);
    EXPECT_TRUE(base_character.find("language")->is_null());
    EXPECT_EQ(base_character.find("object"), nullptr);
    const Value& base_paragraph = *written.find("sheet")->find("base_paragraph");
    ASSERT_EQ(base_paragraph.size(), 16u);
    EXPECT_EQ(base_paragraph.members()[14].key(), "direction");
    EXPECT_EQ(compact(base_paragraph.members()[15].value), "false");
    EXPECT_EQ(base_paragraph.members()[15].key(), "grid");
}

TEST(StyleJson, ParagraphExtrasAndSpacing) {
    model::Styles styles;
    model::ParaExtras toc;
    toc.id = "h1";
    toc.toc_level = 1;
    model::ParaExtras bullets;
    bullets.id = "list";
    bullets.list = model::List{model::Bullet{}, 0, 14.0};
    styles.paragraph_extras = {toc, bullets};
    const Value written = *styles_to_json(styles);
    EXPECT_EQ(compact(written.find("paragraph_extras")->items()[0]), R"({"id":"h1","toc_level":1})");
    EXPECT_EQ(
        compact(written.find("paragraph_extras")->items()[1]),
        "{\"id\":\"list\",\"list\":{\"kind\":{\"Bullet\":\"\xE2\x80\xA2\"},\"level\":0,\"indent\":14.0}}");

    model::ParaProps props;
    props.spacing = model::Spacing{0.8f, 1.0f, 1.33f, 0.0f, 0.0f};
    EXPECT_EQ(compact(para_props_to_json(props)),
              R"({"spacing":{"word_min":0.800000011920929,"word_desired":1.0,"word_max":1.3300000429153442,)"
              R"("letter_min":0.0,"letter_max":0.0}})");
    model::CharProps char_props;
    char_props.language = model::set_to_none<std::string>();
    char_props.features = std::vector<model::Feature>{{model::make_tag("liga"), 1}};
    char_props.variations = std::vector<model::Variation>{{model::make_tag("wght"), 700.0f}};
    EXPECT_EQ(compact(char_props_to_json(char_props)),
              R"({"features":[{"tag":[108,105,103,97],"value":1}],"variations":[[[119,103,104,116],700.0]],)"
              R"("language":null})");
}

TEST(DocumentJson, EmptyDocumentWritesEveryList) {
    model::Document document;
    document.swatches = {};
    const std::string written = layout_json(document);
    EXPECT_TRUE(written.starts_with(R"({"setup":{"width":595.276,"height":841.89,"facing":false,)"))
        << written;
    EXPECT_NE(
        written.find(R"("info":{"title":"","author":"","language":""},"masters":[],"pages":[],"layers":[],)"
                     R"("stories":[],"styles":{)"),
        std::string::npos);
    EXPECT_TRUE(written.ends_with(R"("sections":[],"assets":[],"variables":[],"next_id":0})")) << written;
}

TEST(DocumentJson, RootRecordForms) {
    model::Document document;
    model::Page page;
    page.hidden_master_items = {9, 3, 7};
    model::Layer layer;
    layer.id = 1;
    layer.name = "L";
    layer.extra.insert("x", Value(1));
    document.pages.push_back(page);
    document.layers.push_back(layer);
    document.setup.width = nan;
    document.setup.gutter = 0.2;
    document.setup.baseline_grid.increment = 0.2f;
    const std::string written = layout_json(document);
    EXPECT_NE(written.find(R"("pages":[{"master":null,"items":[],"guides":[],"hidden_master_items":[3,7,9],)"
                           R"("size":null}])"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find(R"({"id":1,"name":"L","color":"#4f7cff","visible":true,"locked":false,)"
                           R"("printable":true,"x":1})"),
              std::string::npos);
    EXPECT_NE(written.find(R"("width":595.276,)"), std::string::npos);
    EXPECT_NE(written.find(R"("gutter":0.2,)"), std::string::npos);
    EXPECT_NE(written.find(R"("increment":0.20000000298023224,)"), std::string::npos);
}

TEST(DocumentJson, TextsEscapeOnlyWhatTheyMust) {
    model::Document document;
    document.info.title = "a\tb\"c\\d/\x1f\x7f\xC3\xA9";
    const std::string written = layout_json(document);
    EXPECT_NE(written.find("\"title\":\"a\\tb\\\"c\\\\d/\\u001f\x7f\xC3\xA9\""), std::string::npos);
}

TEST(DocumentJson, TextsThatAreNotUtf8AreRefused) {
    model::Document document;
    document.info.author = "bad \xFF byte";
    std::string out = "kept";
    auto written = write_document_json(document, out);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().to_string(), "a text of the document is not valid UTF-8");
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(document_to_json(document));
}

// The bytes written straight out are those of the value tree, and they parse back to the same tree.
TEST(DocumentJson, BytesMatchTheValueForm) {
    const model::Document document = rich_document();
    const std::string bytes = layout_json(document);
    const auto value = document_to_json(document);
    ASSERT_TRUE(value);
    EXPECT_EQ(bytes, compact(*value));
    auto parsed = base::json::parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->duplicates.empty());
    EXPECT_EQ(compact(parsed->value), bytes);
    EXPECT_EQ(bytes, layout_json(document));
}

}  // namespace
}  // namespace doc_format

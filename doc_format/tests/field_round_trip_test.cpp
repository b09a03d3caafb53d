#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "doc_format/limits.hpp"
#include "doc_format/tests/fixtures.hpp"
#include "doc_format/tests/round_trip.hpp"
#include "layout/model/item_lookup.hpp"

namespace doc_format {
namespace {

namespace model = layout::model;

struct FieldCase {
    const char* field;
    std::function<void(model::Document&)> set;
};

model::Para& first_para(model::Document& d) {
    return std::get<model::Para>(d.stories.make_mut(0).make_mut().blocks.make_mut(0));
}

model::Table& first_table(model::Document& d) {
    return std::get<model::Table>(d.stories.make_mut(0).make_mut().blocks.make_mut(1));
}

model::Item& first_item(model::Document& d) {
    return d.pages.make_mut(0).items.make_mut().front();
}

model::ParagraphStyle& body_style(model::Document& d) {
    for (std::size_t i = 0; i < d.styles.sheet.paragraph_styles.size(); ++i)
        if (d.styles.sheet.paragraph_styles[i].id == "body")
            return d.styles.sheet.paragraph_styles.make_mut(i);
    return d.styles.sheet.paragraph_styles.make_mut(0);
}

model::CharacterStyle& emphasis_style(model::Document& d) {
    for (std::size_t i = 0; i < d.styles.sheet.character_styles.size(); ++i)
        if (d.styles.sheet.character_styles[i].id == "emphasis")
            return d.styles.sheet.character_styles.make_mut(i);
    return d.styles.sheet.character_styles.make_mut(0);
}

model::Master& second_master(model::Document& d) {
    model::Master master;
    master.id = d.next_id++;
    master.name = "B-Body";
    master.prefix = "B";
    d.masters.push_back(master);
    return d.masters.back();
}

// One field of a record away from its default each, the ones the generated documents leave alone.
const std::vector<FieldCase>& field_cases() {
    static const std::vector<FieldCase> cases = {
        {"setup.width and height", [](auto& d) { d.setup.width = 432.5, d.setup.height = 648.25; }},
        {"setup.facing", [](auto& d) { d.setup.facing = !d.setup.facing; }},
        {"setup.margins",
         [](auto& d) {
             d.setup.margins = {10.0, 20.0, 30.0, 40.0};
         }},
        {"setup.columns and gutter", [](auto& d) { d.setup.columns = 3, d.setup.gutter = 7.5; }},
        {"setup.bleed",
         [](auto& d) {
             d.setup.bleed = {1.0, 2.0, 3.0, 4.0};
         }},
        {"setup.slug",
         [](auto& d) {
             d.setup.slug = {5.0, 6.0, 7.0, 8.0};
         }},
        {"setup.baseline_grid",
         [](auto& d) {
             d.setup.baseline_grid = {48.0, 14.5, true};
         }},
        {"setup.primary_text_frame",
         [](auto& d) { d.setup.primary_text_frame = !d.setup.primary_text_frame; }},
        {"info.author and language", [](auto& d) { d.info.author = "Ann Ó", d.info.language = "fr-CA"; }},
        {"master.based_on", [](auto& d) { second_master(d).based_on = d.masters.front().id; }},
        {"master side guides",
         [](auto& d) {
             auto& m = second_master(d);
             m.left.guides = {{12.0, true}};
             m.right.guides = {{30.0, false}, {40.0, true}};
         }},
        {"master.extra", [](auto& d) { second_master(d).extra.insert("later", base::json::Value(2)); }},
        {"page.master", [](auto& d) { d.pages.make_mut(0).master = second_master(d).id; }},
        {"page without a template", [](auto& d) { d.pages.make_mut(0).master.reset(); }},
        {"page.extra", [](auto& d) { d.pages.make_mut(0).extra.insert("later", base::json::Value(true)); }},
        {"layer fields",
         [](auto& d) {
             model::Layer& layer = d.layers.front();
             layer.name = "Art \"work\"";
             layer.color = "#10ab22";
             layer.visible = false;
             layer.locked = true;
             layer.printable = false;
             layer.extra.insert("later", base::json::Value("x"));
         }},
        {"a second layer and an item on it",
         [](auto& d) {
             model::Layer layer;
             layer.id = d.next_id++;
             layer.name = "Notes";
             layer.printable = false;
             d.layers.push_back(layer);
             first_item(d).layer = layer.id;
         }},
        {"swatches outside groups",
         [](auto& d) {
             d.swatches.swatches.push_back(
                 model::Swatch{77, "Teal", model::Color{model::Process{model::Cmyk{0.9f, 0.1f, 0.3f, 0.05f}}},
                               false, true});
             d.swatches.next_id = 90;
         }},
        {"tint of a swatch",
         [](auto& d) {
             first_item(d).appearance.fill = model::Paint{model::Solid{model::SwatchRef{1}, 0.35f}};
         }},
        {"linear gradient angle and stops",
         [](auto& d) {
             first_item(d).appearance.stroke = model::Stroke{
                 model::Paint{model::Gradient{
                     model::GradientKind::Linear,
                     -30.0f,
                     {{0.0f, model::ColorRef{model::SwatchRef{2}}},
                      {0.4f, model::ColorRef{model::Color{model::Process{model::Gray{0.2f}}}}},
                      {1.0f, model::ColorRef{model::SwatchRef{9}}}}}},
                 3.5, model::DashStyle::Striped, model::Arrowhead::Triangle, model::Arrowhead::Open};
         }},
        {"item wrap modes",
         [](auto& d) {
             first_item(d).appearance.wrap =
                 model::Wrap{model::WrapMode::Jump, model::Insets{1.0, 2.0, 3.0, 4.0}};
         }},
        {"bounding box wrap",
         [](auto& d) {
             first_item(d).appearance.wrap =
                 model::Wrap{model::WrapMode::BoundingBox, model::Insets::all(6.0)};
         }},
        {"item transform", [](auto& d) { first_item(d).transform = model::Affine::translate(12.5, -3.0); }},
        {"item locked, hidden and named",
         [](auto& d) {
             model::Item& item = first_item(d);
             item.locked = true;
             item.hidden = true;
             item.name = "Group 1";
         }},
        {"item.extra", [](auto& d) { first_item(d).extra.insert("later", base::json::Value(4)); }},
        {"text frame columns, gutter, alignment, auto height and balance",
         [](auto& d) {
             model::Item* item = model::find_layout_item_mut(d, 103);
             *model::as_text_frame(*item) = model::TextFrame{
                 200, 3, 9.0, model::VerticalAlign::Justify, true, true, model::PathText{0.25, true, -4.0}};
         }},
        {"picture fit and crop",
         [](auto& d) {
             model::Item* item = model::find_layout_item_mut(d, 102);
             item->kind = model::ImageFrame{5, model::ImageFit::Manual, {-20.5, 8.25}, 1.75};
             item->frame_shape = model::Shape{model::Ellipse{}};
         }},
        {"an empty picture frame",
         [](auto& d) {
             model::Item* item = model::find_layout_item_mut(d, 102);
             item->kind = model::ImageFrame{std::nullopt, model::ImageFit::Stretch, {}, 1.0};
         }},
        {"template item replaced on a page", [](auto& d) { first_item(d).overrides = 9; }},
        {"a picture without a source", [](auto& d) { d.assets.front().source.reset(); }},
        {"story threaded through two frames",
         [](auto& d) {
             model::Item frame = fixtures::text_frame(104, 200);
             frame.layer = d.layers.front().id;
             d.pages.make_mut(0).items.make_mut().push_back(frame);
             d.stories.make_mut(0).make_mut().frames.push_back(104);
         }},
        {"base paragraph style",
         [](auto& d) {
             model::ParaStyle& p = d.styles.sheet.base_paragraph;
             p.align = model::Align::justify(model::AlignKind::Right);
             p.indent_left = 3.0f;
             p.indent_right = 4.0f;
             p.indent_first = -5.0f;
             p.space_before = 6.0f;
             p.space_after = 7.0f;
             p.leading = model::Leading::fixed(15.5f);
             p.tabs = {{20.0f, {model::TabAlignKind::Center, U'.'}, U'-'}};
             p.default_tab = 36.0f;
             p.hyphenation = {true, 6, 3, 2, 2, true, 40.0f};
             p.drop_cap = model::DropCap{2, 1};
             p.keep = {1, true, 3, 2};
             p.spacing = {0.7f, 0.95f, 1.4f, -0.02f, 0.04f};
             p.composer = model::Composer::SingleLine;
             p.direction = model::Direction::RightToLeft;
             p.grid = true;
         }},
        {"base character style",
         [](auto& d) {
             model::CharStyle& c = d.styles.sheet.base_character;
             c.font = {"Serif Pro", 600, true, 87};
             c.size = 10.5f;
             c.tracking = 20.0f;
             c.kerning = model::Kerning::Optical;
             c.baseline_shift = 1.5f;
             c.position = model::Position::Subscript;
             c.caps = model::Caps::AllSmallCaps;
             c.ligatures = false;
             c.features = {{model::make_tag("onum"), 1}};
             c.variations = {{model::make_tag("opsz"), 11.0f}};
             c.h_scale = 0.9f;
             c.v_scale = 1.1f;
             c.language = "nl";
             c.underline = true;
             c.strikethrough = true;
             c.no_break = true;
             c.paint = 3;
         }},
        {"base character object size",
         [](auto& d) {
             d.styles.sheet.base_character.object = {{0.5f, 0.75f}};
         }},
        {"paragraph style based on, next and both kinds of format",
         [](auto& d) {
             model::ParagraphStyle style;
             style.id = "quote";
             style.name = "Quote";
             style.based_on = "body";
             style.next = "body";
             style.props.paragraph.indent_left = 24.0f;
             style.props.paragraph.align = model::Align::right();
             style.props.character.caps = model::Caps::SmallCaps;
             style.props.character.language = model::set_to_none<std::string>();
             d.styles.sheet.paragraph_styles.push_back(style);
             body_style(d).next = "quote";
         }},
        {"character style based on",
         [](auto& d) {
             model::CharProps strong;
             strong.font = model::FontRequest{"", 700, false, 100};
             strong.position = model::Position::Superscript;
             d.styles.sheet.character_styles.push_back(
                 {"strong", "Strong", "emphasis", std::nullopt, strong});
             emphasis_style(d).props.underline = true;
         }},
        {"paragraph extras set to no list, rules below and shading",
         [](auto& d) {
             model::ParaExtras& extras = d.styles.paragraph_extras.make_mut(0);
             extras.list = model::set_to_none<model::List>();
             extras.toc_level.reset();
             extras.nested = model::NestedStyle{"emphasis", model::NestedUntil::Tab, 0};
             extras.decor.rule_below = model::ParaRule{
                 true, model::ColorRef{model::Color{model::Process{model::Rgb{1, 0, 0}}}}, 1.5, -2.0};
             extras.decor.border = model::ParaRule{false, model::ColorRef{model::SwatchRef{1}}, 0.25, 0.0};
             extras.decor.shading = model::ColorRef{model::SwatchRef{9}};
         }},
        {"object style based on",
         [](auto& d) {
             d.styles.objects.push_back(
                 model::ObjectStyle{"caption", "Caption", "frame", model::Appearance{}});
         }},
        {"table style header, alternate fill and border",
         [](auto& d) {
             model::TableStyle& style = d.styles.tables.make_mut(0);
             style.header.fill = model::Paint{model::Solid{model::SwatchRef{2}, 0.5f}};
             style.header.vertical = model::VerticalAlign::Center;
             style.header.stroke_width = 0.75;
             style.alternate = model::Paint{model::Solid{model::SwatchRef{1}, 0.1f}};
             style.border = 2.0;
         }},
        {"table with footer rows, spans, fills and strokes",
         [](auto& d) {
             model::Table& table = first_table(d);
             table.rows = {20.0, 30.0, 40.0};
             table.header_rows = 1;
             table.footer_rows = 1;
             table.space = 9.5;
             model::Cell cell;
             cell.row = 1;
             cell.column = 0;
             cell.column_span = 2;
             cell.row_span = 2;
             cell.paragraphs.push_back(fixtures::plain_para("span"));
             cell.props = {model::Paint{model::Solid{model::SwatchRef{9}, 0.3f}}, 4.0,
                           model::VerticalAlign::Justify, 0.5,
                           model::Paint{model::Solid{model::SwatchRef{1}, 1.0f}}};
             table.cells.push_back(cell);
         }},
        {"paragraph rules, border and shading of its own",
         [](auto& d) {
             model::ParaDecor& decor = *first_para(d).decor;
             decor.rule_above = model::ParaRule{true, model::ColorRef{model::SwatchRef{2}}, 1.0, 3.0};
             decor.rule_below = model::ParaRule{true, model::ColorRef{model::SwatchRef{9}}, 2.0, 4.0};
             decor.shading = model::ColorRef{model::Color{model::Process{model::Gray{0.9f}}}};
         }},
        {"paragraph start in the next column and frame",
         [](auto& d) {
             first_para(d).start = model::ParaStart::NextFrame;
             first_table(d).cells.front().paragraphs.front().start = model::ParaStart::NextColumn;
         }},
        {"list without a start and bulleted",
         [](auto& d) {
             first_para(d).list =
                 model::List{model::Numbered{model::NumberStyle::LettersLower, std::nullopt, ""}, 2, 6.0};
             first_table(d).cells.front().paragraphs.front().list = model::List{model::Bullet{U'–'}, 1, 8.0};
         }},
        {"cross-reference to an anchor with the text it shows",
         [](auto& d) {
             first_para(d).runs.push_back(
                 model::Run{"",
                            std::nullopt,
                            {},
                            model::RunSpecial{model::CrossRef{model::Anchor{"a"}, "page <page>", ""}},
                            std::nullopt});
         }},
        {"page numbers of every kind",
         [](auto& d) {
             for (auto kind : {model::PageNumberKind::Current, model::PageNumberKind::Next,
                               model::PageNumberKind::Previous})
                 first_para(d).runs.push_back(model::Run{
                     "", std::nullopt, {}, model::RunSpecial{model::PageNumber{kind}}, std::nullopt});
         }},
        {"a run's link to a web address",
         [](auto& d) {
             first_para(d).runs.front().link = model::Link{model::UrlLink{"mailto:a@b.example"}};
         }},
        {"sections of every numbering",
         [](auto& d) {
             d.pages.push_back(model::Page{});
             d.pages.push_back(model::Page{});
             d.sections.push_back(model::Section{1, 4, model::NumberStyle::RomanUpper, "", ""});
             d.sections.push_back(model::Section{2, 1, model::NumberStyle::LettersLower, "x", "Appendix"});
         }},
        {"a page of its own size and no hidden template items",
         [](auto& d) {
             d.pages.make_mut(0).size = model::PageSize{612.0, 792.0};
             d.pages.make_mut(0).hidden_master_items = {};
         }},
    };
    return cases;
}

TEST(FieldRoundTrip, EachFieldAwayFromItsDefaultReadsBackEqualAndWritesTheSameBytes) {
    for (const FieldCase& c : field_cases()) {
        SCOPED_TRACE(c.field);
        // The rich document as the limits leave it, so that only the case has to stay in range.
        model::Document document = fixtures::rich_document();
        ASSERT_TRUE(check_document(document).has_value());
        c.set(document);
        model::Document checked = document;
        ASSERT_TRUE(check_document(checked).has_value());
        ASSERT_TRUE(checked == document) << "the case leaves the limits' ranges";
        fixtures::round_trip(document);
    }
}

}  // namespace
}  // namespace doc_format

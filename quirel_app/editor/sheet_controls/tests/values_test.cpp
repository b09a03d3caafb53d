#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"
#include "quirel_app/editor/sheet_controls/find_controls.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheet_controls/style_controls.hpp"
#include "quirel_app/editor/sheet_controls/table_controls.hpp"
#include "quirel_app/editor/sheet_controls/template_controls.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

using doc_format::Units;

// One control, the value entered and what the sheet then holds.
struct ValueCase {
    std::string control;
    double entered;
    double stored;
    std::function<double(double)> enter;  // a fresh sheet's field after the control's change
};

template <typename F, typename Change, typename Read>
std::function<double(double)> on(Change change, Read read) {
    return [change, read](double v) {
        F fields{};
        change(fields, v);
        return static_cast<double>(read(fields));
    };
}

auto export_from = on<ExportOptions>(export_from_changed, [](const ExportOptions& f) { return f.from; });
auto export_to = on<ExportOptions>(export_to_changed, [](const ExportOptions& f) { return f.to; });

template <typename Read>
std::function<double(double)> new_sheet(std::string id, Units unit, Read read) {
    return on<NewSheetFields>([id, unit](NewSheetFields& f, double v) { new_length_changed(f, id, unit, v); },
                              [read](const NewSheetFields& f) { return read(f.settings); });
}

template <typename Read>
std::function<double(double)> style(std::string id, Read read) {
    return on<StyleSheetFields>([id](StyleSheetFields& f, double v) { style_field_changed(f, id, v); }, read);
}

// An automatic styles sheet with a nested style set, or none.
std::function<double(double)> auto_count(bool nested) {
    return [nested](double v) {
        auto_styles::AutoStylesSheet sheet;
        sheet.nested_count = 7;
        if (nested) sheet.nested_style = "em";
        auto_count_changed(sheet, v);
        return static_cast<double>(sheet.nested_count);
    };
}

std::function<double(double)> drop_chars(std::uint8_t lines) {
    return [lines](double v) {
        para_extras::ParaExtrasSheet sheet;
        sheet.drop_lines = lines;
        sheet.drop_letters = 2;
        extras_drop_chars_changed(sheet, v);
        return static_cast<double>(sheet.drop_letters);
    };
}

std::function<double(double)> tab_pos(std::size_t row) {
    return [row](double v) {
        TabsSheetFields fields;
        fields.stops = {{100, {}, std::nullopt}};
        tab_pos_changed(fields, row, v);
        return static_cast<double>(fields.stops[0].position);
    };
}

const auto width = [](const layout::samples::NewDocumentSettings& s) { return s.width; };

TEST(SheetValues, EachControlConvertsAndLimitsWhatItStores) {
    const std::vector<ValueCase> cases = {
        {"export-from", 0, 1, export_from},
        {"export-from", -3, 1, export_from},
        {"export-from", 0.4, 1, export_from},
        {"export-from", 2.5, 3, export_from},
        {"export-from", 1e9, 1e9, export_from},
        {"export-to", -2.5, 1, export_to},
        {"new-w", 5, 14.173228346456694, new_sheet("new-w", Units::Millimetres, width)},
        {"new-w pt", 9, 10, new_sheet("new-w", Units::Points, width)},
        {"new-w pt", 20000, 15000, new_sheet("new-w", Units::Points, width)},
        {"new-w", -4, 10, new_sheet("new-w", Units::Millimetres, width)},
        {"new-h in", 2, 144, new_sheet("new-h", Units::Inches, [](const auto& s) { return s.height; })},
        {"new-m-top", -4, 0,
         new_sheet("new-m-top", Units::Millimetres, [](const auto& s) { return s.margin_top; })},
        {"new-m-outside pc", 2, 24,
         new_sheet("new-m-outside", Units::Picas, [](const auto& s) { return s.margin_outside; })},
        {"new-gutter cm", 1, 28.346456692913385,
         new_sheet("new-gutter", Units::Centimetres, [](const auto& s) { return s.gutter; })},
        {"new-slug", 30000, 30000,
         new_sheet("new-slug", Units::Points, [](const auto& s) { return s.slug; })},
        {"new-bleed", 3, 3, new_sheet("new-bleed", Units::Points, [](const auto& s) { return s.bleed; })},
        {"unknown id lands in the bleed", 4, 4,
         new_sheet("new-nothing", Units::Points, [](const auto& s) { return s.bleed; })},
        {"new-pages", 0, 1,
         on<NewSheetFields>(new_pages_changed, [](const auto& f) { return f.settings.pages; })},
        {"new-pages", 1000.6, 1000,
         on<NewSheetFields>(new_pages_changed, [](const auto& f) { return f.settings.pages; })},
        {"new-cols", 0.49, 1,
         on<NewSheetFields>(new_cols_changed, [](const auto& f) { return f.settings.columns; })},
        {"new-cols", 25, 20,
         on<NewSheetFields>(new_cols_changed, [](const auto& f) { return f.settings.columns; })},
        {"style-size", 0.5, 1, style("style-size", [](const auto& f) { return f.size; })},
        {"style-size", 5000, 1000, style("style-size", [](const auto& f) { return f.size; })},
        {"style-leading", -3, 0, style("style-leading", [](const auto& f) { return f.leading; })},
        {"style-before", -1200, -1000, style("style-before", [](const auto& f) { return f.space_before; })},
        {"style-after", 8, 8, style("style-after", [](const auto& f) { return f.space_after; })},
        {"style-indent", 9, 9, style("style-indent", [](const auto& f) { return f.indent_left; })},
        {"style-first", -1500, -1000, style("style-first", [](const auto& f) { return f.indent_first; })},
        {"unknown id lands in the first line", 6, 6,
         style("style-what", [](const auto& f) { return f.indent_first; })},
        {"cstyle-size", -2, 0,
         on<CharStyleSheetFields>(cstyle_size_changed, [](const auto& f) { return f.size; })},
        {"table-rows", 0, 1, on<TableSheetFields>(table_rows_changed, [](const auto& f) { return f.rows; })},
        {"table-rows", 600, 500,
         on<TableSheetFields>(table_rows_changed, [](const auto& f) { return f.rows; })},
        {"table-cols", 50.5, 50,
         on<TableSheetFields>(table_cols_changed, [](const auto& f) { return f.columns; })},
        {"table-header", -1, 0,
         on<TableSheetFields>(table_header_changed, [](const auto& f) { return f.heading_rows; })},
        {"to-header", 25, 20,
         on<TableOptionsSheetFields>(to_header_changed, [](const auto& f) { return f.values.heading_rows; })},
        {"to-header", 2.5, 3,
         on<TableOptionsSheetFields>(to_header_changed, [](const auto& f) { return f.values.heading_rows; })},
        {"to-footer", -4, 0,
         on<TableOptionsSheetFields>(to_footer_changed, [](const auto& f) { return f.values.closing_rows; })},
        {"to-col-width", -5, -5,
         on<TableOptionsSheetFields>(to_col_width_changed,
                                     [](const auto& f) { return f.values.column_width; })},
        {"grid-start", 2, 144,
         on<GridSheetFields>([](auto& f, double v) { grid_start_changed(f, Units::Inches, v); },
                             [](const auto& f) { return f.first_line; })},
        {"grid-start", -1, 0,
         on<GridSheetFields>([](auto& f, double v) { grid_start_changed(f, Units::Points, v); },
                             [](const auto& f) { return f.first_line; })},
        {"grid-every", 0.5, 1,
         on<GridSheetFields>([](auto& f, double v) { grid_every_changed(f, Units::Points, v); },
                             [](const auto& f) { return f.spacing; })},
        {"grid-every", 20, 1000,
         on<GridSheetFields>([](auto& f, double v) { grid_every_changed(f, Units::Inches, v); },
                             [](const auto& f) { return f.spacing; })},
        {"auto-count", 0.4, 1, auto_count(true)},
        {"auto-count", 2.5, 3, auto_count(true)},
        {"auto-count", 5000, 1000, auto_count(true)},
        {"auto-count without a nested style", 3, 7, auto_count(false)},
        {"extras-drop-chars", 12, 8, drop_chars(3)},
        {"extras-drop-chars", 0, 1, drop_chars(3)},
        {"extras-drop-chars with the drop cap off", 5, 2, drop_chars(0)},
        {"tab-pos-{}", 2500, 2000, tab_pos(0)},
        {"tab-pos-{}", -5, 0, tab_pos(0)},
        {"tab-pos-{} past the stops", 300, 100, tab_pos(1)},
        {"swatch-K", 120, 100,
         on<SwatchSheetFields>([](auto& f, double v) { swatch_component_changed(f, 'K', v); },
                               [](const auto& f) { return f.k; })},
        {"swatch-C", -3, 0,
         on<SwatchSheetFields>([](auto& f, double v) { swatch_component_changed(f, 'C', v); },
                               [](const auto& f) { return f.c; })},
        {"section-first", -5, -5,
         on<SectionSheetFields>(section_first_changed, [](const auto& f) { return f.first; })},
        {"template-pages-0", 0, 0,
         on<TemplatePagesSheetFields>([](auto& f, double v) { template_pages_changed(f, 0, v); },
                                      [](const auto& f) { return f.first; })},
        {"template-pages-1", 7, 7,
         on<TemplatePagesSheetFields>([](auto& f, double v) { template_pages_changed(f, 1, v); },
                                      [](const auto& f) { return f.last; })},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(c.enter(c.entered), c.stored) << c.control << " " << c.entered;
}

TEST(SheetValues, HalvesRoundAwayFromZero) {
    EXPECT_EQ(round_half_away(2.5), 3);
    EXPECT_EQ(round_half_away(-2.5), -3);
    EXPECT_EQ(round_half_away(0.49999999999999994), 0);
    EXPECT_EQ(round_half_away(-0.4), 0);
}

TEST(SheetValues, FlagsAndPlainValuesAreWrittenAsGiven) {
    ExportOptions exported;
    export_bleed_changed(exported, true);
    export_marks_changed(exported, true);
    export_spreads_changed(exported, true);
    EXPECT_TRUE(exported.request.bleed && exported.request.marks && exported.request.spreads);
    NewSheetFields created;
    new_facing_changed(created, true);
    new_primary_changed(created, true);
    EXPECT_TRUE(created.settings.facing && created.settings.primary_text_frame);
    StyleSheetFields style;
    style_bold_changed(style, true);
    style_italic_changed(style, true);
    EXPECT_TRUE(style.bold && style.italic);
    CharStyleSheetFields chars;
    for (auto setter : {cstyle_bold_changed, cstyle_italic_changed, cstyle_underline_changed,
                        cstyle_strike_changed, cstyle_caps_changed})
        setter(chars, true);
    EXPECT_TRUE(chars.bold && chars.italic && chars.underline && chars.strike && chars.caps);
    cstyle_colour_clicked(chars, 7);
    EXPECT_EQ(chars.colour, 7u);
    cstyle_colour_keep_clicked(chars);
    EXPECT_EQ(chars.colour, std::nullopt);
    TableOptionsSheetFields table;
    to_new_style_changed(table, true);
    to_inset_changed(table, -1);
    to_line_width_changed(table, 2);
    to_border_changed(table, 3);
    to_row_height_changed(table, 40);
    EXPECT_TRUE(table.values.new_style);
    EXPECT_EQ(std::vector({table.values.inset, table.values.line_width, table.values.border,
                           table.values.row_height}),
              std::vector<double>({-1, 2, 3, 40}));
    BookSheetFields book;
    book_run_on_changed(book, true);
    EXPECT_TRUE(book.run_on);
    extras::MergeSheet merge;
    merge_keep_changed(merge, true);
    EXPECT_TRUE(merge.keep);
    sheets::NumbersSheet numbers;
    numbers.fields.resize(2);
    numbers_changed(numbers, 1, -7.5);
    numbers_changed(numbers, 2, 9);
    EXPECT_EQ(numbers.fields[1].value, -7.5);
    CrossRefSheetFields xref;
    xref_target_clicked(xref, 3);
    EXPECT_EQ(xref.selected, 3u);
    TemplateSheetFields templated;
    template_based_changed(templated, 20);
    EXPECT_EQ(templated.based_on, 20u);
    InfoSheetFields info;
    doc_language_changed(info, "cs");
    EXPECT_EQ(info.language, "cs");
}

TEST(SheetValues, TheSwatchComponentsAndSpotMarkTheColourEdited) {
    SwatchSheetFields fields;
    swatch_component_changed(fields, 'X', 50);
    EXPECT_FALSE(fields.edited) << "no such component";
    swatch_component_changed(fields, 'K', 120);
    EXPECT_TRUE(fields.edited);
    SwatchSheetFields spot;
    swatch_spot_changed(spot, true);
    EXPECT_TRUE(spot.spot);
    EXPECT_TRUE(spot.edited);
}

TEST(SheetValues, TurningThePageTwiceGivesItsSizeBack) {
    NewSheetFields fields;
    fields.settings.width = 100;
    fields.settings.height = 200;
    new_orient_clicked(fields);
    EXPECT_EQ(fields.settings.width, 200);
    new_orient_clicked(fields);
    EXPECT_EQ(fields.settings.width, 100);
    EXPECT_EQ(fields.settings.height, 200);
}

TEST(SheetValues, TextSizeBecomesSetEvenWithTheValueShown) {
    TableOptionsSheetFields fields;
    to_text_size_changed(fields, 12);
    EXPECT_EQ(fields.values.text_size, 12.0f);
}

// The rows: tab stops, export presets, page size rows and the book's order.
TEST(SheetRows, ATabStopPastTwoThousandPointsGoesTo72AndA33rdDoesNothing) {
    TabsSheetFields fields;
    add_tab_stop(fields);
    ASSERT_EQ(fields.stops.size(), 1u);
    EXPECT_EQ(fields.stops[0].position, 72);
    EXPECT_EQ(fields.stops[0].align.kind, layout::model::TabAlignKind::Left);
    EXPECT_EQ(fields.stops[0].leader, std::nullopt);
    add_tab_stop(fields);
    EXPECT_EQ(fields.stops[1].position, 144);
    fields.stops[1].position = 1950;
    add_tab_stop(fields);
    EXPECT_EQ(fields.stops[2].position, 72);
    fields.stops.resize(kMostTabStops);
    add_tab_stop(fields);
    EXPECT_EQ(fields.stops.size(), kMostTabStops);
    tab_remove_clicked(fields, 40);
    EXPECT_EQ(fields.stops.size(), kMostTabStops);
    tab_remove_clicked(fields, 0);
    EXPECT_EQ(fields.stops.size(), kMostTabStops - 1);
    EXPECT_EQ(fields.stops[0].position, 1950) << "the later stops move up";
}

TEST(SheetRows, PrintShopSetsBleedAndMarksAndHomeClearsThem) {
    ExportOptions fields;
    fields.request.resolution = 300;
    fields.request.spreads = true;
    fields.request.transparent = true;
    choose_export_preset(fields, ExportKind::print_shop);
    EXPECT_TRUE(fields.request.bleed);
    EXPECT_TRUE(fields.request.marks);
    EXPECT_FALSE(fields.request.spreads);
    EXPECT_FALSE(fields.request.transparent);
    EXPECT_EQ(fields.request.resolution, 150u);
    EXPECT_EQ(fields.request.kind, ExportKind::print_shop);
    choose_export_preset(fields, ExportKind::home);
    EXPECT_FALSE(fields.request.bleed);
    EXPECT_FALSE(fields.request.marks);
    EXPECT_EQ(fields.request.kind, ExportKind::home);
}

TEST(SheetRows, ASizeRowCopiesThePageAndKeepsTheOpenDocumentsPageCount) {
    const PageSizeRow row{
        .width = 300, .height = 400, .pages = 4, .margin = 20, .bleed = 9, .columns = 2, .facing = true};
    NewSheetFields fields;
    fields.settings.pages = 12;
    fields.settings.slug = 5;
    fields.settings.primary_text_frame = true;
    choose_page_size(fields, row);
    const auto& s = fields.settings;
    EXPECT_EQ(s.pages, 4u);
    EXPECT_EQ(std::vector({s.width, s.height, s.margin_top, s.margin_bottom, s.margin_inside,
                           s.margin_outside, s.gutter, s.bleed, s.slug}),
              std::vector<double>({300, 400, 20, 20, 20, 20, kSizeRowGutter, 9, 0}));
    EXPECT_EQ(s.columns, 2);
    EXPECT_TRUE(s.facing);
    EXPECT_FALSE(s.primary_text_frame);

    NewSheetFields setup;
    setup.edits_setup = true;
    setup.settings.pages = 12;
    choose_page_size(setup, row);
    EXPECT_EQ(setup.settings.pages, 12u);
    EXPECT_EQ(setup.settings.width, 300);
}

TEST(SheetRows, BookDocumentsMoveAndGo) {
    BookSheetFields fields;
    fields.documents = {"a.qrld"};
    book_up_clicked(fields, 0);
    book_down_clicked(fields, 0);
    EXPECT_EQ(fields.documents, std::vector<std::filesystem::path>{"a.qrld"});
    book_remove_clicked(fields, 0);
    EXPECT_TRUE(fields.documents.empty());
    fields.documents = {"a", "b", "c"};
    book_up_clicked(fields, 1);
    EXPECT_EQ(fields.documents, (std::vector<std::filesystem::path>{"b", "a", "c"}));
    book_down_clicked(fields, 0);
    EXPECT_EQ(fields.documents, (std::vector<std::filesystem::path>{"a", "b", "c"}));
    book_remove_clicked(fields, 9);
    EXPECT_EQ(fields.documents.size(), 3u);
}

TEST(SheetRows, BookTakesOnlyDocumentFilesNotListedYet) {
    BookSheetFields fields;
    fields.documents = {"/b/one.qrld"};
    add_book_documents(fields, {"/b/one.qrld", "/b/two.pdf", "/b/three.idml", "/b/CHAPTER.QRLD", "/b/.qrld",
                                "/b/CHAPTER.QRLD", "/b/qrld"});
    EXPECT_EQ(fields.documents, (std::vector<std::filesystem::path>{"/b/one.qrld", "/b/CHAPTER.QRLD"}));
}

TEST(SheetRows, AnUnknownTableStyleLeavesTheSheetAlone) {
    TableOptionsSheetFields fields;
    layout::model::TableStyle boxed;
    boxed.id = "boxed";
    boxed.name = "Boxed";
    boxed.border = 2;
    fields.table_styles.push_back(boxed);
    fields.table.columns = {50, 80};
    fields.table.rows = {20, 30};
    fields.values.story = 7;
    fields.values.block = 2;
    fields.values.row = 1;
    fields.values.column = 1;
    fields.values.inset = 9;
    fields.values.heading_rows = 3;
    fields.values.column_width = 55;
    fields.values.row_height = 12;
    EXPECT_EQ(to_style_chosen(fields, "missing"), std::nullopt);
    EXPECT_EQ(fields.values.inset, 9);

    EXPECT_EQ(to_style_chosen(fields, "boxed"), "Boxed");
    EXPECT_EQ(fields.values.story, 7u) << "the table's place stays";
    EXPECT_EQ(fields.values.block, 2u);
    EXPECT_EQ(fields.values.heading_rows, 3u) << "the counts and the cell's size stay";
    EXPECT_EQ(fields.values.column_width, 55);
    EXPECT_EQ(fields.values.row_height, 12);
    EXPECT_EQ(fields.values.inset, 4) << "the style gives none";
    EXPECT_EQ(fields.values.border, 2);
    EXPECT_EQ(fields.values.style_name, "Boxed");
}

TEST(SheetRows, ShadingTakesTheFirstSwatchElseTheDefaultColour) {
    para_extras::ParaExtrasSheet sheet;
    sheet.palette = para_extras::extras_palette({});
    extras_shading_changed(sheet, true);
    ASSERT_TRUE(sheet.shading);
    EXPECT_EQ(*sheet.shading, sheet.palette[0].colour);
    sheet.palette.push_back({layout::model::SwatchRef{5}, 0, 0, 0});
    extras_shading_changed(sheet, true);
    EXPECT_EQ(*sheet.shading, sheet.palette[1].colour);
    extras_shading_changed(sheet, false);
    EXPECT_FALSE(sheet.shading);
}

TEST(SheetRows, TheRuleRowsWriteTheirLine) {
    para_extras::ParaExtrasSheet sheet;
    extras_rule_on_changed(sheet, 1, true);
    EXPECT_FALSE(sheet.rule_above);
    ASSERT_TRUE(sheet.rule_below);
    EXPECT_TRUE(sheet.rule_below->on);
    extras_rule_weight_changed(sheet, 2, 3);
    ASSERT_TRUE(sheet.border);
    EXPECT_EQ(sheet.border->weight, 3);
}

TEST(SheetRows, ANestedStyleKeepsItsCountAcrossStylesAndStartsAtOneAfterOff) {
    auto_styles::AutoStylesSheet sheet;
    sheet.nested_count = 9;
    sheet.nested_until = layout::model::NestedUntil::Tab;
    auto_nested_style_changed(sheet, "em");
    EXPECT_EQ(sheet.nested_count, 1);
    EXPECT_EQ(sheet.nested_until, layout::model::NestedUntil::Words);
    sheet.nested_count = 4;
    sheet.nested_until = layout::model::NestedUntil::Colon;
    auto_nested_style_changed(sheet, "strong");
    EXPECT_EQ(sheet.nested_style, "strong");
    EXPECT_EQ(sheet.nested_count, 4);
    EXPECT_EQ(sheet.nested_until, layout::model::NestedUntil::Colon);
    auto_nested_style_changed(sheet, std::nullopt);
    EXPECT_FALSE(sheet.nested_style);
}

}  // namespace
}  // namespace quirel_app::editor::sheet_controls

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "layout/model/default_document.hpp"
#include "layout/model/import_blocks.hpp"
#include "layout/model/import_swatches.hpp"
#include "layout/model/page_geometry.hpp"

namespace layout::model {
namespace {

ImportRun text_run(std::string text, bool bold = false, bool italic = false, bool code = false) {
    ImportRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.italic = italic;
    r.code = code;
    return r;
}

ImportNode paragraph(std::string text, ImportStyle style = ImportStyle::Body) {
    ImportParagraph p;
    p.style = style;
    p.runs.push_back(text_run(std::move(text)));
    return ImportNode{p};
}

ImportNode table(std::vector<ImportRow> rows, std::vector<float> widths = {}) {
    return ImportNode{ImportTable{std::move(rows), std::move(widths)}};
}

ImportCell cell(std::vector<ImportNode> nodes, std::uint16_t span = 1) {
    return ImportCell{std::move(nodes), span};
}

ImportRow row(std::vector<ImportCell> cells, bool header = false) {
    return ImportRow{std::move(cells), header};
}

ImportNode picture(std::uint8_t byte) {
    return ImportNode{ImportPicture{std::make_shared<const std::vector<std::uint8_t>>(1, byte)}};
}

struct Imported {
    ImportResult result;
    ParaStart pending = ParaStart::Anywhere;
};

Imported run(const std::vector<ImportNode>& nodes, double width = 400) {
    static const Document doc = default_styles(default_page_setup());
    Imported out;
    import_blocks(doc, nodes, out.pending, out.result, 0, width);
    return out;
}

const Para& para_at(const ImportResult& r, std::size_t i) {
    return std::get<Para>(r.blocks.at(i));
}

const Table& table_at(const ImportResult& r, std::size_t i) {
    return std::get<Table>(r.blocks.at(i));
}

const Cell& cell_at(const Table& t, std::uint64_t r, std::uint64_t c) {
    for (const Cell& cell : t.cells) {
        if (cell.row == r && cell.column == c) return cell;
    }
    ADD_FAILURE() << "no cell at " << r << ", " << c;
    return t.cells.front();
}

TEST(ImportBlocks, PageBreaksGoToTheNextParagraphAtTheirLevel) {
    const Imported out = run({paragraph("a"), ImportNode{ImportPageBreak{}}, ImportNode{ImportRule{}},
                              paragraph("b"), ImportNode{ImportPageBreak{}},
                              table({row({cell({paragraph("in cell")})})}), paragraph("after"), picture(7)});
    ASSERT_EQ(out.result.blocks.size(), 4u);
    EXPECT_EQ(para_at(out.result, 0).start, ParaStart::Anywhere);
    EXPECT_EQ(para_at(out.result, 1).start, ParaStart::NextPage);
    EXPECT_EQ(table_at(out.result, 2).cells[0].paragraphs[0].start, ParaStart::Anywhere);
    EXPECT_EQ(para_at(out.result, 3).start, ParaStart::NextPage);
    ASSERT_EQ(out.result.pictures.size(), 1u);
    EXPECT_EQ((*out.result.pictures[0])[0], 7);
}

TEST(ImportBlocks, TablesFillTheGridAndTheWidth) {
    const Imported out =
        run({table({row({cell({}), cell({})}, true), row({cell({}), cell({}), cell({})}, true),
                    row({cell({})}), row({}, true)})});
    const Table& t = table_at(out.result, 0);
    EXPECT_EQ(t.columns, (std::vector<double>(3, 400.0 / 3)));
    EXPECT_EQ(t.rows, (std::vector<double>(4, 14.0)));
    EXPECT_EQ(t.cells.size(), 12u);
    EXPECT_EQ(cell_at(t, 0, 2).paragraphs.size(), 1u);  // the missing third cell of the first row
    EXPECT_EQ(cell_at(t, 3, 0).paragraphs[0], Para{});  // a row without cells
    EXPECT_EQ(t.header_rows, 2u);
    EXPECT_EQ(t.footer_rows, 0u);
    EXPECT_EQ(t.style, "basic-table");
    EXPECT_EQ(t.space, 4.0);
    EXPECT_EQ(out.result.blocks.size(), 1u);
}

TEST(ImportBlocks, ColumnWidthsFollowUsableRelativeWidths) {
    struct Case {
        std::vector<float> widths;
        std::vector<double> expected;
    };
    for (const Case& c : std::vector<Case>{{{1, 3}, {100, 300}},
                                           {{1, 0}, {200, 200}},
                                           {{1, 2, 3}, {200, 200}},
                                           {{1, std::numeric_limits<float>::infinity()}, {200, 200}}}) {
        const Imported out = run({table({row({cell({}), cell({})})}, c.widths)});
        EXPECT_EQ(table_at(out.result, 0).columns, c.expected);
    }
}

TEST(ImportBlocks, WideRowsStopAtTwoHundredColumns) {
    std::vector<ImportCell> cells;
    for (int i = 0; i < 250; ++i) cells.push_back(cell({picture(static_cast<std::uint8_t>(i))}));
    cells.front().span = 0;  // read as 1
    const Imported out = run({table({row(std::move(cells))})});
    const Table& t = table_at(out.result, 0);
    EXPECT_EQ(t.columns.size(), 200u);
    EXPECT_EQ(t.cells.size(), 200u);
    EXPECT_EQ(out.result.pictures.size(), 200u);

    // A span reaching past the last column is cut there.
    std::vector<ImportCell> wide(198, cell({}));
    wide.push_back(cell({}, 5));
    const Imported spanning = run({table({row(std::move(wide))})});
    EXPECT_EQ(cell_at(table_at(spanning.result, 0), 0, 198).column_span, 2u);
}

// Each cell as "row,column rows x columns" with its text, in anchor order.
std::vector<std::string> cell_grid(const Table& t) {
    std::vector<const Cell*> cells;
    for (const Cell& c : t.cells) cells.push_back(&c);
    std::sort(cells.begin(), cells.end(), [](const Cell* a, const Cell* b) {
        return std::pair(a->row, a->column) < std::pair(b->row, b->column);
    });
    std::vector<std::string> out;
    for (const Cell* c : cells) {
        std::string text;
        for (const Para& p : c->paragraphs) {
            for (const Run& r : p.runs) text += r.text;
        }
        out.push_back(std::to_string(c->row) + "," + std::to_string(c->column) + " " +
                      std::to_string(c->row_span) + "x" + std::to_string(c->column_span) + " " + text);
    }
    return out;
}

TEST(ImportBlocks, RowSpansCoverTheEmptyCellsBelowThem) {
    ImportCell tall = cell({paragraph("tall")}, 1);
    tall.row_span = 2;
    ImportCell block = cell({paragraph("block")}, 2);
    block.row_span = 5;  // two rows are left
    ImportCell cut = cell({paragraph("cut")});
    cut.row_span = 3;
    const Imported out = run({table({row({tall, cell({paragraph("b")}), cut}),
                                     row({cell({}), cell({paragraph("c")}), cell({paragraph("kept")})}),
                                     row({block, cell({paragraph("d")})}), row({cell({}, 2)})})});
    // The cell below "cut" holds text, so that span ends above it; the last row's slot under "block"
    // is covered, and the missing third cell of that row is filled.
    EXPECT_EQ(cell_grid(table_at(out.result, 0)),
              (std::vector<std::string>{"0,0 2x1 tall", "0,1 1x1 b", "0,2 1x1 cut", "1,1 1x1 c",
                                        "1,2 1x1 kept", "2,0 2x2 block", "2,2 1x1 d", "3,2 1x1 "}));
}

TEST(ImportBlocks, NestedTablesArriveAsTheirParagraphs) {
    // Tables nested beyond 32 levels still give their text.
    ImportNode deep = paragraph("bottom");
    for (int i = 0; i < 40; ++i) deep = table({row({cell({std::move(deep)})})});
    const ImportNode inner =
        table({row({cell({paragraph("p"), ImportNode{ImportPageBreak{}}, paragraph("q")}), cell({deep})})});
    const Imported out = run({table({row({cell({paragraph("before"), inner}), cell({})})}), paragraph("x")});
    const Cell& c = cell_at(table_at(out.result, 0), 0, 0);
    ASSERT_EQ(c.paragraphs.size(), 4u);
    EXPECT_EQ(c.paragraphs[2].runs[0].text, "q");
    EXPECT_EQ(c.paragraphs[2].start, ParaStart::NextPage);
    EXPECT_EQ(c.paragraphs[3].runs[0].text, "bottom");
    EXPECT_EQ(para_at(out.result, 1).start, ParaStart::Anywhere);
}

TEST(ImportParagraph, StylesAlignmentAndIndent) {
    struct Case {
        ImportStyle import_style;
        std::uint8_t heading_level;
        const char* style;
    };
    using enum ImportStyle;
    for (const Case& c : std::vector<Case>{{Body, 0, "body"},
                                           {Heading, 1, "h1"},
                                           {Heading, 2, "h2"},
                                           {Heading, 5, "h2"},
                                           {static_cast<ImportStyle>(7), 1, "h1"},
                                           {CodeBlock, 0, "basic"},
                                           {PlainText, 0, "basic"},
                                           {PlainCode, 0, "basic"}}) {
        ImportParagraph p;
        p.style = c.import_style;
        p.heading_level = c.heading_level;
        EXPECT_EQ(run({ImportNode{p}}).result.blocks.size(), 1u);
        EXPECT_EQ(para_at(run({ImportNode{p}}).result, 0).style, c.style) << int(c.import_style);
    }
    ImportParagraph p;
    p.align = ImportAlign::Justify;
    p.indent_level = 30;
    const Imported justified = run({ImportNode{p}});
    const Para& para = para_at(justified.result, 0);
    EXPECT_EQ(para.props->align, Align::justify(AlignKind::Left));
    EXPECT_EQ(para.props->indent_left, 360.0f);
    p.marker = "*";
    EXPECT_EQ(para_at(run({ImportNode{p}}).result, 0).props->indent_left, std::nullopt);
}

TEST(ImportParagraph, RunFontsStartFromTheResolvedStyle) {
    ImportParagraph p;
    ImportRun plain_run = text_run("plain\u2028line");
    plain_run.link = "https://example.org";
    plain_run.underline = true;
    plain_run.strikethrough = true;
    plain_run.position = Position::Superscript;
    plain_run.caps = Caps::SmallCaps;
    ImportRun note;
    note.footnote = "a note\nof two lines";
    p.runs = {text_run("bold", true), text_run("code", false, true, true), plain_run, note};
    const Para para = para_at(run({ImportNode{p}}).result, 0);
    EXPECT_EQ(para.runs[0].props->font, (FontRequest{"Arial", 700, false, 100}));
    EXPECT_EQ(para.runs[1].props->font, (FontRequest{"Courier New", 400, true, 100}));
    const auto& plain = para.runs[2];
    EXPECT_EQ(plain.props->font, std::nullopt);
    EXPECT_EQ(plain.text, "plain\u2028line");  // the forced line break stays inside the run
    EXPECT_EQ(plain.props->underline, true);
    EXPECT_EQ(plain.props->strikethrough, true);
    EXPECT_EQ(plain.props->position, Position::Superscript);
    EXPECT_EQ(plain.props->caps, Caps::SmallCaps);
    EXPECT_EQ(para.runs[0].props->position, std::nullopt);
    EXPECT_EQ(para.runs[0].props->caps, std::nullopt);
    EXPECT_EQ(plain.link, (std::optional<Link>(UrlLink{"https://example.org"})));
    EXPECT_EQ(para.runs[0].props->underline, std::nullopt);
    ASSERT_EQ(para.runs.size(), 4u);
    EXPECT_EQ(para.runs[3].special, (base::OptionalBox<RunSpecial>(Footnote{"a note\nof two lines"})));
    EXPECT_EQ(para.runs[3].text, "");

    ImportParagraph code_block;
    code_block.style = ImportStyle::CodeBlock;
    code_block.runs = {text_run("x")};
    EXPECT_EQ(para_at(run({ImportNode{code_block}}).result, 0).runs[0].props->font,
              (FontRequest{"Courier New", 400, false, 100}));
}

TEST(ImportParagraph, MarkersBecomeLists) {
    struct Case {
        std::string marker;
        ListKind kind;
    };
    const std::vector<Case> cases = {
        {"1.", Numbered{NumberStyle::Arabic, std::nullopt, "."}},
        {"3)", Numbered{NumberStyle::Arabic, 3, ")"}},  // a list that does not start at 1
        {"12", Numbered{NumberStyle::Arabic, 12, "."}},
        {"+4.", Numbered{NumberStyle::Arabic, 4, "."}},
        {"2.1.", Numbered{NumberStyle::Arabic, std::nullopt, "."}},  // the number of its own level
        {"-", Bullet{U'-'}},
        {"+", Bullet{U'+'}},
        {"a)", Numbered{NumberStyle::LettersLower, std::nullopt, ")"}},
        {"C.", Numbered{NumberStyle::LettersUpper, 3, "."}},
        {"i.", Numbered{NumberStyle::RomanLower, std::nullopt, "."}},
        {"IV)", Numbered{NumberStyle::RomanUpper, 4, ")"}},
        {"iiii.", Bullet{U'i'}},
        {"ab1.", Bullet{U'a'}},
        {").", Bullet{U')'}},
        {"99999999999", Bullet{U'9'}},
        {"\u00e9.", Bullet{U'\u00e9'}},
        // Labels with words or brackets before their number keep the number and what follows it.
        {"(a)", Numbered{NumberStyle::LettersLower, std::nullopt, ")"}},
        {"(iv)", Numbered{NumberStyle::RomanLower, 4, ")"}},
        {"Step 3:", Numbered{NumberStyle::Arabic, 3, ":"}},
        {"[2]", Numbered{NumberStyle::Arabic, 2, "]"}},
        {"( )", Bullet{U'('}},
    };
    for (const Case& c : cases) {
        ImportParagraph p;
        p.marker = c.marker;
        p.list_level = 12;
        const Para para = para_at(run({ImportNode{p}}).result, 0);
        ASSERT_TRUE(para.list && *para.list) << c.marker;
        EXPECT_EQ((*para.list)->kind, c.kind) << c.marker;
        EXPECT_EQ((*para.list)->level, 8);
        EXPECT_EQ((*para.list)->indent, 14.0);
    }
}

// Markers in reading order number as composition counts them, with a start wherever the source's
// number differs; letters that are Roman numerals go on as the list of their case at their level goes.
TEST(ImportParagraph, MarkersKeepTheirNumbersThroughTheStory) {
    const auto marked = [](std::string marker, std::uint8_t level) {
        ImportParagraph p;
        p.marker = std::move(marker);
        p.list_level = level;
        return ImportNode{p};
    };
    const std::vector<std::pair<std::string, std::uint8_t>> markers = {
        {"1.", 0}, {"a.", 1},  {"b.", 1}, {"c.", 1},     {"i.", 2}, {"ii.", 2}, {"2.", 0}, {"a.", 1},
        {"I.", 1}, {"II.", 1}, {"i.", 1}, {"\u2022", 0}, {"1.", 0}, {"5.", 0},  {"6.", 0}, {"", 1}};
    std::vector<ImportNode> nodes;
    for (const auto& [marker, level] : markers) nodes.push_back(marked(marker, level));
    const Imported out = run(nodes);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const Para& para = para_at(out.result, i);
        if (!para.list || !*para.list) {
            shown.push_back("none " + std::to_string(para.props->indent_left.value_or(0)));
            continue;
        }
        const List& list = **para.list;
        if (std::holds_alternative<Bullet>(list.kind)) {
            shown.push_back("bullet");
            continue;
        }
        const auto& numbered = std::get<Numbered>(list.kind);
        shown.push_back(std::to_string(static_cast<int>(numbered.style)) + " " +
                        (numbered.start ? std::to_string(*numbered.start) : "-"));
    }
    // Arabic 0, Roman upper 1, Roman lower 2, letters lower 4. "I." after lower-case letters starts a
    // Roman list, not the ninth letter.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"0 -", "4 -", "4 -", "4 -", "2 -", "2 -", "0 -", "4 -", "1 1", "1 -",
                                        "2 1", "bullet", "0 1", "0 5", "0 -", "none 28.000000"}));
}

// A red word and a grey cell become swatches of the document: one for each colour, an equal one of the
// book's reused, black text and white cells left to the document's ink and paper.
TEST(ImportBlocks, ColoursBecomeSwatchesOfTheDocument) {
    Document doc = default_styles(default_page_setup());
    doc.swatches.swatches = standard_swatches();
    for (std::size_t i = 0; i < doc.swatches.swatches.size(); ++i) doc.swatches.swatches[i].id = i;
    doc.swatches.groups.push_back(
        SwatchGroup{"mine", {Swatch{.id = 30, .name = "Brand", .color = Process{Rgb{0, 0, 1}}}}});
    doc.swatches.next_id = 31;
    const auto coloured = [](std::string text, std::optional<Rgb> color) {
        ImportRun r = text_run(std::move(text));
        r.color = color;
        return r;
    };
    const Rgb red{1, 0, 0};
    const Rgb grey{0.85f, 0.85f, 0.85f};
    ImportParagraph p;
    p.runs = {coloured("red ", red), coloured("plain ", std::nullopt), coloured("black ", Rgb{0, 0, 0}),
              coloured("blue ", Rgb{0, 0, 1}), coloured("red again", red)};
    ImportCell shaded = cell({ImportNode{p}});
    shaded.fill = grey;
    ImportCell white = cell({paragraph("white")});
    white.fill = Rgb{1, 1, 1};
    ImportCell red_cell = cell({paragraph("red cell")});
    red_cell.fill = red;

    Imported out;
    import_blocks(doc, {ImportNode{p}, table({row({shaded, white, red_cell})})}, out.pending, out.result, 0,
                  400);
    ASSERT_EQ(out.result.swatches.size(), 2u);
    EXPECT_EQ(out.result.swatches[0], (Swatch{.id = 31, .name = "", .color = Process{red}}));
    EXPECT_EQ(out.result.swatches[1], (Swatch{.id = 32, .name = "", .color = Process{grey}}));
    const auto paints = [](const Para& para) {
        std::vector<std::optional<std::uint32_t>> out;
        for (const auto& run : para.runs) out.push_back(run.props->paint);
        return out;
    };
    const std::vector<std::optional<std::uint32_t>> expected = {32, std::nullopt, std::nullopt, 31, 32};
    EXPECT_EQ(paints(para_at(out.result, 0)), expected);
    const Table& placed = table_at(out.result, 1);
    EXPECT_EQ(paints(cell_at(placed, 0, 0).paragraphs.front()), expected);
    EXPECT_EQ(cell_at(placed, 0, 0).props.fill, (Paint{Solid{SwatchRef{32}, 1.0f}}));
    EXPECT_EQ(cell_at(placed, 0, 1).props.fill, std::nullopt);
    EXPECT_EQ(cell_at(placed, 0, 2).props.fill, (Paint{Solid{SwatchRef{31}, 1.0f}}));

    add_import_swatches(doc.swatches, out.result.swatches);
    EXPECT_EQ(doc.swatches.next_id, 33u);
    EXPECT_EQ(resolve_swatch_color(doc.swatches, SwatchRef{32}), Color{Process{grey}});
}

}  // namespace
}  // namespace layout::model

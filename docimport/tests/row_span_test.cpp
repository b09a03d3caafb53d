// A cell that spans rows keeps its row span and leaves an empty cell in each row below it, in its
// column, so that the cells after it stay under their own headings, in every format.
#include <gtest/gtest.h>

#include "docimport/docx_import.hpp"
#include "docimport/html_import.hpp"
#include "docimport/odt_import.hpp"
#include "docimport/rtf_import.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/package_builder.hpp"

namespace docimport {
namespace {

using Grid = std::vector<std::vector<std::string>>;

// Each row's cells as text, with "*n" for a cell n columns wide.
Grid grid_of(const std::expected<ImportParagraphs, ImportError>& result) {
    if (!result || result->blocks.empty()) return {{"no table"}};
    const auto* table = std::get_if<ImportTable>(&result->blocks.front().value);
    if (!table) return {{"no table"}};
    Grid grid;
    for (const ImportRow& row : table->rows) {
        auto& cells = grid.emplace_back();
        for (const ImportCell& cell : row.cells) {
            std::string text;
            for (const std::string& line : test::outline(cell.blocks)) text += line;
            if (cell.colspan > 1) text += "*" + std::to_string(cell.colspan);
            if (cell.row_span > 1) text += "^" + std::to_string(cell.row_span);
            cells.push_back(text);
        }
    }
    return grid;
}

// A cell of the case tables: its text, and how many columns and rows it spans.
struct SpanCell {
    std::string text;
    int columns = 1;
    int rows = 1;
};
using SourceRows = std::vector<std::vector<SpanCell>>;

// The rows as HTML: the covered slots are simply left out.
std::string as_html(const SourceRows& rows) {
    std::string out = "<table>";
    for (const auto& row : rows) {
        out += "<tr>";
        for (const SpanCell& cell : row) {
            out += "<td colspan='" + std::to_string(cell.columns) + "' rowspan='" +
                   std::to_string(cell.rows) + "'>" + cell.text + "</td>";
        }
        out += "</tr>";
    }
    return out + "</table>";
}

// The grid slot by slot: the cell that starts there, or the one that covers it.
struct Slot {
    const SpanCell* cell = nullptr;
    bool start = false;
};
std::vector<std::vector<Slot>> slots_of(const SourceRows& rows) {
    std::vector<std::vector<Slot>> slots(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t c = 0;
        for (const SpanCell& cell : rows[r]) {
            while (c < slots[r].size() && slots[r][c].cell) ++c;
            for (int dr = 0; dr < cell.rows && r + dr < rows.size(); ++dr) {
                auto& line = slots[r + dr];
                if (line.size() < c + cell.columns) line.resize(c + cell.columns);
                for (int dc = 0; dc < cell.columns; ++dc) line[c + dc] = {&cell, dr == 0 && dc == 0};
            }
            c += cell.columns;
        }
    }
    return slots;
}

// The rows as ODT: every covered slot is a covered cell, as LibreOffice writes them.
std::string as_odt(const SourceRows& rows) {
    std::string out = "<table:table>";
    for (const auto& line : slots_of(rows)) {
        out += "<table:table-row>";
        for (const Slot& slot : line) {
            if (!slot.start) {
                out += "<table:covered-table-cell/>";
                continue;
            }
            out += "<table:table-cell table:number-columns-spanned='" + std::to_string(slot.cell->columns) +
                   "' table:number-rows-spanned='" + std::to_string(slot.cell->rows) + "'><text:p>" +
                   slot.cell->text + "</text:p></table:table-cell>";
        }
        out += "</table:table-row>";
    }
    return out + "</table:table>";
}

// The rows as ODT without covered cells, as pandoc writes them.
std::string as_odt_uncovered(const SourceRows& rows) {
    std::string out = "<table:table>";
    for (const auto& row : rows) {
        out += "<table:table-row>";
        for (const SpanCell& cell : row) {
            out += "<table:table-cell table:number-columns-spanned='" + std::to_string(cell.columns) +
                   "' table:number-rows-spanned='" + std::to_string(cell.rows) + "'><text:p>" + cell.text +
                   "</text:p></table:table-cell>";
        }
        out += "</table:table-row>";
    }
    return out + "</table:table>";
}

// The rows as DOCX: a cell that goes on down is a merged cell of its row.
std::string as_docx(const SourceRows& rows) {
    std::string out = "<w:tbl>";
    for (const auto& line : slots_of(rows)) {
        out += "<w:tr>";
        for (std::size_t c = 0; c < line.size(); ++c) {
            const Slot& slot = line[c];
            if (c > 0 && line[c - 1].cell == slot.cell) continue;
            std::string props = "<w:gridSpan w:val='" + std::to_string(slot.cell->columns) + "'/>";
            if (slot.cell->rows > 1) props += slot.start ? "<w:vMerge w:val='restart'/>" : "<w:vMerge/>";
            out += "<w:tc><w:tcPr>" + props + "</w:tcPr><w:p><w:r><w:t>" + slot.cell->text +
                   "</w:t></w:r></w:p></w:tc>";
        }
        out += "</w:tr>";
    }
    return out + "</w:tbl>";
}

// The rows as RTF: every slot has its cell, merged with the one before it or the one above it.
std::string as_rtf(const SourceRows& rows) {
    std::string out = "{\\rtf1 ";
    for (const auto& line : slots_of(rows)) {
        out += "\\trowd ";
        for (std::size_t c = 0; c < line.size(); ++c) {
            const Slot& slot = line[c];
            const bool first_column = c == 0 || line[c - 1].cell != slot.cell;
            if (slot.cell->columns > 1) out += first_column ? "\\clmgf" : "\\clmrg";
            if (slot.cell->rows > 1 && first_column) out += slot.start ? "\\clvmgf" : "\\clvmrg";
            out += "\\cellx" + std::to_string(1000 * (c + 1)) + " ";
        }
        for (const Slot& slot : line) {
            out += "\\pard\\intbl " + std::string(slot.start ? slot.cell->text : "") + "\\cell ";
        }
        out += "\\row ";
    }
    return out + "}";
}

TEST(RowSpans, CellsBelowASpanKeepTheirColumnsInEveryFormat) {
    struct Case {
        const char* name;
        SourceRows rows;
        Grid expected;
    };
    const Case cases[] = {
        {"a first column spanning two rows",
         {{{"Region", 1, 1}, {"Q1"}, {"Q2"}}, {{"North", 1, 2}, {"1"}, {"2"}}, {{"3"}, {"4"}}},
         {{"Region", "Q1", "Q2"}, {"North^2", "1", "2"}, {"", "3", "4"}}},
        {"a middle column spanning three rows",
         {{{"a"}, {"b", 1, 3}, {"c"}}, {{"d"}, {"e"}}, {{"f"}, {"g"}}},
         {{"a", "b^3", "c"}, {"d", "", "e"}, {"f", "", "g"}}},
        {"a last column spanning two rows",
         {{{"a"}, {"b"}, {"c", 1, 2}}, {{"d"}, {"e"}}},
         {{"a", "b", "c^2"}, {"d", "e", ""}}},
        {"a block of two by two",
         {{{"a", 2, 2}, {"b"}}, {{"c"}}, {{"d"}, {"e"}, {"f"}}},
         {{"a*2^2", "b"}, {"*2", "c"}, {"d", "e", "f"}}},
        {"spans side by side",
         {{{"a", 1, 2}, {"b", 1, 2}, {"c"}}, {{"d"}}},
         {{"a^2", "b^2", "c"}, {"", "", "d"}}},
        {"a heading over two columns beside one spanning two rows",
         {{{"Region", 1, 2}, {"Sales", 2, 1}}, {{"Q1"}, {"Q2"}}, {{"North"}, {"1"}, {"2"}}},
         {{"Region^2", "Sales*2"}, {"", "Q1", "Q2"}, {"North", "1", "2"}}},
        {"a last column spanning two rows after a column span",
         {{{"a", 2, 1}, {"b", 1, 2}}, {{"c"}, {"d"}}, {{"e"}, {"f"}, {"g"}}},
         {{"a*2", "b^2"}, {"c", "d", ""}, {"e", "f", "g"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid_of(import_html(as_html(c.rows))), c.expected) << "HTML";
        for (const std::string& odt_table : {as_odt(c.rows), as_odt_uncovered(c.rows)}) {
            const std::string odt_body =
                "<office:document-content xmlns:office='o' xmlns:text='t' "
                "xmlns:table='b'><office:body><office:text>" +
                odt_table + "</office:text></office:body></office:document-content>";
            EXPECT_EQ(grid_of(import_odt(test::make_package({{"content.xml", odt_body}}))), c.expected)
                << "ODT " << odt_table;
        }
        const std::string docx_body =
            "<w:document xmlns:w='w'><w:body>" + as_docx(c.rows) + "</w:body></w:document>";
        EXPECT_EQ(grid_of(import_docx(test::make_package({{"word/document.xml", docx_body}}))), c.expected)
            << "DOCX";
        EXPECT_EQ(grid_of(import_rtf(as_rtf(c.rows))), c.expected) << "RTF";
    }
}

// HTML spans end with their row group, and a rowspan of 0 reaches to its end.
TEST(RowSpans, HtmlSpansStayInTheirRowGroup) {
    struct Case {
        const char* name;
        std::string html;
        Grid expected;
    };
    const Case cases[] = {
        {"a head cell spanning past the head",
         "<table><thead><tr><th rowspan=3>a</th><th>b</th></tr></thead>"
         "<tbody><tr><td>c</td><td>d</td></tr></tbody></table>",
         {{"a", "b"}, {"c", "d"}}},
        {"a body cell spanning past its body",
         "<table><tbody><tr><td rowspan=2>a</td><td>b</td></tr></tbody>"
         "<tbody><tr><td>c</td><td>d</td></tr></tbody></table>",
         {{"a", "b"}, {"c", "d"}}},
        {"a rowspan of 0 to the end of the body",
         "<table><tr><td rowspan=0>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr></table>",
         {{"a^3", "b"}, {"", "c"}, {"", "d"}}},
        {"a rowspan of 0 in a head",
         "<table><thead><tr><td rowspan=0>a</td><td>b</td></tr><tr><td>c</td></tr></thead>"
         "<tr><td>d</td><td>e</td></tr></table>",
         {{"a^2", "b"}, {"", "c"}, {"d", "e"}}},
        {"a rowspan that is no number",
         "<table><tr><td rowspan=x>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
         {{"a", "b"}, {"c", "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid_of(import_html(c.html)), c.expected);
    }
}

// Rows written out in a format's own markup, and the grid they come in as.
struct RowsCase {
    const char* name;
    std::string rows;
    Grid expected;
};

// Word leaves out a row's first grid columns with gridBefore, and may wrap a cell in a content control: the
// cells after keep their columns, and a merge from above goes on in its own.
TEST(RowSpans, WordCellsKeepTheirColumnsPastLeftOutColumnsAndContentControls) {
    const auto cell = [](const std::string& text, const std::string& props = "") {
        return "<w:tc><w:tcPr>" + props + "</w:tcPr><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
    };
    const std::string restart = "<w:vMerge w:val='restart'/>";
    const std::string go_on = "<w:vMerge w:val='continue'/>";
    const RowsCase cases[] = {
        {"a row that starts one column in",
         "<w:tr>" + cell("a") + cell("b", restart) + cell("c") +
             "</w:tr><w:tr><w:trPr><w:gridBefore w:val='1'/>"
             "</w:trPr>" +
             cell("", go_on) + cell("d") + "</w:tr>",
         {{"a", "b^2", "c"}, {"", "", "d"}}},
        {"a row that starts two columns in",
         "<w:tr>" + cell("a") + cell("b") + cell("c") +
             "</w:tr><w:tr><w:trPr><w:gridBefore w:val='2'/>"
             "</w:trPr>" +
             cell("d") + "</w:tr>",
         {{"a", "b", "c"}, {"*2", "d"}}},
        {"a merged cell in a content control",
         "<w:tr>" + cell("a", restart) + cell("b") + cell("c") + "</w:tr><w:tr><w:sdt><w:sdtContent>" +
             cell("", go_on) + "</w:sdtContent></w:sdt>" + cell("d") + cell("e") + "</w:tr>",
         {{"a^2", "b", "c"}, {"", "d", "e"}}},
        {"a cell of text in custom XML",
         "<w:tr><w:customXml>" + cell("a") + "</w:customXml>" + cell("b") + "</w:tr>",
         {{"a", "b"}}},
        {"older Word's merge side by side, and a merge down under it",
         "<w:tr>" + cell("a", "<w:hMerge w:val='restart'/>" + restart) + cell("", "<w:hMerge/>") + cell("b") +
             "</w:tr><w:tr>" + cell("", "<w:gridSpan w:val='2'/>" + go_on) + cell("c") + "</w:tr>",
         {{"a*2^2", "b"}, {"*2", "c"}}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            "<w:document xmlns:w='w'><w:body><w:tbl>" + c.rows + "</w:tbl></w:body></w:document>";
        EXPECT_EQ(grid_of(import_docx(test::make_package({{"word/document.xml", body}}))), c.expected);
    }
}

// ODT writes equal rows one under another once with their count, and may group rows inside groups.
TEST(RowSpans, OdtRepeatedRowsAndRowsOfNestedGroupsAreRead) {
    const auto cell = [](const std::string& text, const std::string& attributes = "") {
        return "<table:table-cell " + attributes + "><text:p>" + text + "</text:p></table:table-cell>";
    };
    const std::string covered = "<table:covered-table-cell/>";
    const RowsCase cases[] = {
        {"a covered row repeated under a span of three rows",
         "<table:table-row>" + cell("a", "table:number-rows-spanned='3'") + cell("b") +
             "</table:table-row><table:table-row table:number-rows-repeated='2'>" + covered + cell("x") +
             "</table:table-row><table:table-row>" + cell("y") + cell("z") + "</table:table-row>",
         {{"a^3", "b"}, {"", "x"}, {"", "x"}, {"y", "z"}}},
        {"header rows inside a row group",
         "<table:table-row-group><table:table-header-rows><table:table-row>" +
             cell("h", "table:number-rows-spanned='2'") + cell("b") +
             "</table:table-row></table:table-header-rows><table:table-row>" + covered + cell("x") +
             "</table:table-row></table:table-row-group>",
         {{"h^2", "b"}, {"", "x"}}},
        {"a group inside a group",
         "<table:table-row-group><table:table-row-group><table:table-row>" + cell("a") + cell("b") +
             "</table:table-row></table:table-row-group></table:table-row-group>",
         {{"a", "b"}}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            "<office:document-content xmlns:office='o' xmlns:text='t' "
            "xmlns:table='b'><office:body><office:text>"
            "<table:table>" +
            c.rows + "</table:table></office:text></office:body></office:document-content>";
        EXPECT_EQ(grid_of(import_odt(test::make_package({{"content.xml", body}}))), c.expected);
    }
}

}  // namespace
}  // namespace docimport

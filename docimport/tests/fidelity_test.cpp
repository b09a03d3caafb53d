// Files pandoc made from one source (fixtures/fidelity/make.sh) come in holding what the file holds, element
// by element: characters, formats, links, the table's spans and header row, list levels and numbers, and
// notes. Where a format or its writer cannot carry an element, the expected line says what the file holds
// instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fmt/ranges.h>

#include "docimport/docx_import.hpp"
#include "docimport/html_import.hpp"
#include "docimport/markdown_import.hpp"
#include "docimport/odt_import.hpp"
#include "docimport/plain_text.hpp"
#include "docimport/rtf_import.hpp"
#include "docimport/tests/fixture.hpp"
#include "docimport/tests/word_describe.hpp"
#include "docimport/text_decoding.hpp"

namespace docimport {
namespace {

using Importer = std::function<std::expected<ImportParagraphs, ImportError>(const std::string&)>;

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

const Importer kDocx = [](const std::string& bytes) { return import_docx(bytes_of(bytes)); };
const Importer kOdt = [](const std::string& bytes) { return import_odt(bytes_of(bytes)); };
const Importer kRtf = [](const std::string& bytes) { return import_rtf(bytes); };
const Importer kHtml = [](const std::string& bytes) { return import_html(bytes); };
// Text is decoded first, as the driver does.
const Importer kMarkdown = [](const std::string& bytes) { return import_markdown(decode_text_bytes(bytes)); };
const Importer kText = [](const std::string& bytes) {
    return import_plain_text(decode_text_bytes(bytes), ImportStyle::PlainText);
};

// The first table as a line a row: "head" or "row", then its cells' texts with "*N" for columns and "^N" for
// rows.
std::vector<std::string> first_grid(const ImportParagraphs& result) {
    for (const ImportBlock& block : result.blocks) {
        const auto* table = std::get_if<ImportTable>(&block.value);
        if (!table) continue;
        std::vector<std::string> out;
        for (const ImportRow& row : table->rows) {
            std::string line = row.header ? "head" : "row";
            for (const ImportCell& cell : row.cells) {
                std::vector<std::string> texts;
                test::describe_word_blocks(cell.blocks, "", texts);
                line += " |";
                for (const std::string& text : texts) line += " " + text;
                if (cell.colspan > 1) line += " *" + std::to_string(cell.colspan);
                if (cell.row_span > 1) line += " ^" + std::to_string(cell.row_span);
            }
            out.push_back(line);
        }
        return out;
    }
    return {"no table"};
}

// Whether `lines` stand one after another in `all`.
bool holds_in_order(const std::vector<std::string>& all, const std::vector<std::string>& lines) {
    return std::search(all.begin(), all.end(), lines.begin(), lines.end()) != all.end();
}

struct Element {
    const char* what;
    std::vector<std::string> lines;
};

struct ReaderCase {
    const char* file;
    Importer import;
    std::vector<Element> elements;
};

const std::string kChars =
    "a\u00a0b, thin\u2009space, em\u2003space, nnbsp\u202fx, soft\u00adhyphen, tab here, zwj\u200dx\nafter "
    "break, "
    "emoji \U0001F600\U0001F44D\U0001F3FD, combining e\u0301 n\u0303, RTL \u05e9\u05dc\u05d5\u05dd "
    "\u0639\u0631\u0628\u064a, outside BMP \U0001D400\U0001D538 \U00020000.";

// The table as source.html holds it, its header row bold where the format makes header cells bold.
std::vector<std::string> span_grid(const std::string& head_region, const std::string& head_sales) {
    return {"head | p " + head_region + " | p " + head_sales + " *2", "row | p North ^2 | p 1 | p 2",
            "row | | p 3 | p 4", "row | p South | p big *2 ^2", "row | p West | *2"};
}

// A writer that knows no spans sets each source cell in a column of its own.
const std::vector<std::string> kGridWithoutSpans = {"row | p Region | p Sales |", "row | p North | p 1 | p 2",
                                                    "row | | p 3 | p 4", "row | p South | p big |",
                                                    "row | p West | |"};

std::vector<std::string> list_lines(const std::string& second_bullet, const std::string& third_bullet) {
    return {"p \u2022@0 one",
            "p " + second_bullet + "@1 one.a",
            "p " + third_bullet + "@2 one.a.i",
            "p \u2022@0 two",
            "p 3.@0 three",
            "p 4.@0 four",
            "p a.@1 four.a",
            "p b.@1 four.b",
            "p 1.@0 again one"};
}

const std::string kNotes = "p A claim[note:First source, page 4.] and an aside[note:Said later.] end.";

TEST(Fidelity, EveryReaderKeepsWhatTheFileHolds) {
    const std::string formats =
        "p Formats: [b:bold], [i:italic], [u:underline], [s:strike], x[^:2], H[_:2]O, ";
    const std::string link = "external->https://example.org/a?b=1&c=2]";
    const ReaderCase cases[] = {
        {"fidelity/source.html",
         kHtml,
         {{"characters", {"p Chars: " + kChars}},
          {"formats", {formats + "[k:small caps], [c:code()], [#c00000:red]."}},
          // A link to a place in the page links nothing.
          {"links", {"p Links: [:" + link + " and internal."}},
          {"table", span_grid("[b:Region]", "[b:Sales]")},
          {"lists", list_lines("\u25e6", "\u25aa")}}},
        // Small capitals stand in a style sheet class there.
        {"fidelity/pandoc.html",
         kHtml,
         {{"characters", {"p Chars: " + kChars}},
          {"formats", {formats + "small caps, [c:code()], [#c00000:red]."}},
          {"table", span_grid("[b:Region]", "[b:Sales]")},
          {"lists", list_lines("\u25e6", "\u25aa")}}},
        // pandoc writes no colour of a span and links in Word's link colour.
        {"fidelity/source.docx",
         kDocx,
         {{"characters", {"p Chars: " + kChars}},
          {"formats", {formats + "[k:small caps], [c:code()], red."}},
          {"links", {"p Links: [#4f81bd:" + link + " and [#4f81bd:internal]."}},
          {"table", span_grid("Region", "Sales")},
          {"lists", list_lines("\u2013", "\u2022")}}},
        {"fidelity/notes.docx", kDocx, {{"notes", {kNotes}}}},
        {"fidelity/source.odt",
         kOdt,
         {{"characters", {"p Chars: " + kChars}},
          {"formats", {formats + "[k:small caps], [c:code()], red."}},
          {"links", {"p Links: [:" + link + " and internal."}},
          {"table", span_grid("[b:Region]", "[b:Sales]")},
          {"lists", list_lines("\u25e6", "\u25aa")}}},
        {"fidelity/notes.odt", kOdt, {{"notes", {kNotes}}}},
        // pandoc's RTF has no spans and no header row; code is a font there, which RTF never reads as code.
        {"fidelity/source.rtf",
         kRtf,
         {{"characters", {"p Chars: " + kChars}},
          {"formats", {formats + "[k:small caps], code(), red."}},
          {"links", {"p Links: [u:" + link + " and [u:internal]."}},
          {"table", kGridWithoutSpans},
          {"lists", list_lines("\u2013", "\u2022")}}},
        {"fidelity/notes.rtf", kRtf, {{"notes", {kNotes}}}},
        // GFM has pipe tables only; underline, raised and lowered text and small capitals are inline HTML
        // there, which Markdown leaves out, and its hard break is a line separator.
        {"fidelity/source.gfm.md",
         kMarkdown,
         {{"characters", {"p Chars: " + std::string(kChars).replace(kChars.find('\n'), 1, "\u2028")}},
          {"formats",
           {"p Formats: [b:bold], [i:italic], underline, [s:strike], x2, H2O, small caps, [c:code()], red."}},
          {"links", {"p Links: [:" + link + " and internal."}},
          {"table",
           {"head | p Region | p Sales |", "row | p North | p 1 | p 2", "row | | p 3 | p 4",
            "row | p South | p big |", "row | p West | |"}},
          {"lists",
           {"p \u2022@0 one", "p \u2022@1 one.a", "p \u2022@2 one.a.i", "p \u2022@0 two", "p 3.@0 three",
            "p 4.@0 four", "p 1.@1 four.a", "p 2.@1 four.b", "p 1.@0 again one"}}}},
        // Plain text is a paragraph a line.
        {"fidelity/source.txt",
         kText,
         {{"characters",
           {"p Chars: " + kChars.substr(0, kChars.find('\n')),
            "p after break, emoji \U0001F600\U0001F44D\U0001F3FD, combining e\u0301 n\u0303, RTL "
            "\u05e9\u05dc\u05d5\u05dd \u0639\u0631\u0628\u064a, outside BMP \U0001D400\U0001D538",
            "p \U00020000."}},
          {"formats", {"p Formats: bold, italic, underline, ~~strike~~, x\u00b2, H\u2082O, SMALL CAPS,"}}}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result = c.import(test::read_fixture(c.file));
        ASSERT_TRUE(result);
        const std::vector<std::string> lines = test::describe_word_result(*result);
        for (const Element& element : c.elements) {
            SCOPED_TRACE(element.what);
            if (std::string_view(element.what) == "table") {
                EXPECT_EQ(first_grid(*result), element.lines);
            } else {
                EXPECT_TRUE(holds_in_order(lines, element.lines))
                    << "expected:\n  " << fmt::format("{}", fmt::join(element.lines, "\n  ")) << "\ngot:\n  "
                    << fmt::format("{}", fmt::join(lines, "\n  "));
            }
        }
    }
}

}  // namespace
}  // namespace docimport

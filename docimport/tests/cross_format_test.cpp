// One source rendered by pandoc as GFM and as HTML (fixtures/pandoc/make.sh) gives the same
// blocks through both importers, apart from the differences each format's rules make.
#include <gtest/gtest.h>

#include "docimport/html_import.hpp"
#include "docimport/markdown_import.hpp"
#include "docimport/tests/fixture.hpp"

namespace docimport {
namespace {

// "[flags:text->link]" for a styled run, plain text otherwise.
std::string describe_runs(const std::vector<ImportRun>& runs) {
    std::string out;
    for (const ImportRun& run : runs) {
        std::string flags;
        if (run.flags.bold) flags += 'b';
        if (run.flags.italic) flags += 'i';
        if (run.flags.underline) flags += 'u';
        if (run.flags.strike) flags += 's';
        if (run.flags.code) flags += 'c';
        if (flags.empty() && !run.link) {
            out += run.text;
        } else {
            out += "[" + flags + ":" + run.text + (run.link ? "->" + *run.link : "") + "]";
        }
    }
    return out;
}

void describe(const std::vector<ImportBlock>& blocks, const std::string& prefix,
              std::vector<std::string>& out) {
    for (const ImportBlock& block : blocks) {
        if (const auto* p = std::get_if<ImportParagraph>(&block.value)) {
            std::string line = prefix;
            line += p->style == ImportStyle::Heading ? "h" + std::to_string(p->heading_level) : "p";
            if (p->marker) line += " " + *p->marker + "@" + std::to_string(p->list_level);
            if (p->indent != 0) line += " >" + std::to_string(p->indent);
            out.push_back(line + " " + describe_runs(p->runs));
        } else if (const auto* table = std::get_if<ImportTable>(&block.value)) {
            out.push_back(prefix + "table");
            for (const ImportRow& row : table->rows) {
                out.push_back(prefix + (row.header ? " header row" : " row"));
                for (const ImportCell& cell : row.cells) describe(cell.blocks, prefix + "  ", out);
            }
        } else {
            out.push_back(prefix + "other block");
        }
    }
}

std::vector<std::string> describe(const ImportParagraphs& result) {
    std::vector<std::string> out;
    out.push_back("title: " + result.title.value_or("none"));
    describe(result.blocks, "", out);
    return out;
}

// Both formats agree on these; the HTML lines that differ are given beside them.
struct Expected {
    std::string markdown;
    std::string html;
};

const std::vector<Expected> kExpected = {
    // Markdown takes its title from the first level-1 heading; HTML only from a title element.
    {"title: Garden notes", "title: none"},
    {"h1 Garden notes", ""},
    {"p The [i:first] paragraph has [b:strong] words, [s:struck] words and [c:code]. It also links to "
     "[:the site->https://garden.example/notes].",
     ""},
    {"h2 Planting", ""},
    {"p Spring planting follows three steps:", ""},
    {"p \u2022@0 Dig the bed", ""},
    {"p \u2022@0 Sow the [i:seeds]", ""},
    {"p \u2022@0 Water well", ""},
    {"p 1.@0 Morning", ""},
    {"p 2.@0 Evening", ""},
    // Block quotes are italic in HTML only.
    {"p >1 Patience is the gardener\u2019s best tool.",
     "p >1 [i:Patience is the gardener\u2019s best tool.]"},
    {"table", ""},
    {" header row", ""},
    // Header cells are bold in HTML only.
    {"  p Plant", "  p [b:Plant]"},
    {"  p Days", "  p [b:Days]"},
    {" row", ""},
    {"  p Bean", ""},
    {"  p 60", ""},
    {" row", ""},
    {"  p Pea", ""},
    {"  p 70", ""},
    // Nested bullets are "◦" and "▪" by level in HTML, always "•" in Markdown.
    {"p \u2022@0 Tools", ""},
    {"p \u2022@1 Spade", "p \u25e6@1 Spade"},
    {"p \u2022@2 Blade", "p \u25aa@2 Blade"},
    {"p Last paragraph.", ""},
};

TEST(CrossFormat, GfmAndHtmlFromOneSource) {
    std::vector<std::string> markdown_expected;
    std::vector<std::string> html_expected;
    for (const Expected& e : kExpected) {
        markdown_expected.push_back(e.markdown);
        html_expected.push_back(e.html.empty() ? e.markdown : e.html);
    }
    const auto markdown = import_markdown(test::read_fixture("pandoc/source.gfm.md"));
    const auto html = import_html(test::read_fixture("pandoc/source.html"));
    ASSERT_TRUE(markdown);
    ASSERT_TRUE(html);
    EXPECT_EQ(describe(*markdown), markdown_expected);
    EXPECT_EQ(describe(*html), html_expected);
}

}  // namespace
}  // namespace docimport

// One source document (fixtures/word/source.html) turned into DOCX, ODT and RTF by pandoc and by
// LibreOffice (fixtures/word/make.sh) imports into the result each format's rules give.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "docimport/docx_import.hpp"
#include "docimport/odt_import.hpp"
#include "docimport/rtf_import.hpp"
#include "docimport/tests/fixture.hpp"
#include "docimport/tests/word_describe.hpp"

namespace docimport {
namespace {

std::expected<ImportParagraphs, ImportError> import_by_name(const std::string& name,
                                                            const std::string& bytes) {
    if (name.ends_with(".docx")) return import_docx(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (name.ends_with(".odt")) return import_odt(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return import_rtf(bytes);
}

struct Expected {
    std::string fixture;
    std::vector<std::string> lines;
};

const std::vector<Expected>& expected_results() {
    static const std::vector<Expected> table = {
        {"pandoc.docx",
         // The vertical merge spans two rows and leaves an empty cell below "3"; pandoc marks the header row
         // as a header.
         {
             "title: Word Sample",
             "h1 [b#345a8a:Word Sample]",
             "h1 [b#4f81bd:Chapter One]",
             "p Plain text with [b:bold words] and [i:italic words] and café au lait.",
             "h2 [b#4f81bd:Section Two]",
             "p •@0 first item",
             "p •@0 second item",
             "p –@1 nested item",  // the dash pandoc names for the second level
             "p 1.@0 one",
             "p 2.@0 two",
             "table",
             " header row",
             "  cell*1",
             "   p Name",
             "  cell*1",
             "   p Kind",
             "  cell*1",
             "   p Count",
             " row",
             "  cell*2",
             "   p wide cell",
             "  cell*1^2",
             "   p 3",
             " row",
             "  cell*1",
             "   p left",
             "  cell*1",
             "   p right",
             "  cell*1",
             "picture 73",
             "p Last paragraph.",
         }},
        {"office.docx",
         // LibreOffice writes the header cells bold.
         {
             "title: Word Sample",
             "h1 [b:Word Sample]",
             "h1 [b:Chapter One]",
             "p Plain text with [b:bold words] and [i:italic words] and café au lait.",
             "h2 [bi:Section Two]",
             "p •@0 first item",
             "p •@0 second item",
             "p ◦@1 nested item",
             "p 1.@0 one",
             "p 2.@0 two",
             "table",
             " header row",
             "  cell*1",
             "   p [b:Name]",
             "  cell*1",
             "   p [b:Kind]",
             "  cell*1",
             "   p [b:Count]",
             " row",
             "  cell*2",
             "   p wide cell",
             "  cell*1^2",
             "   p 3",
             " row",
             "  cell*1",
             "   p left",
             "  cell*1",
             "   p right",
             "  cell*1",
             "picture 73",
             "p Last paragraph.",
         }},
        {"pandoc.odt",
         // pandoc writes no covered cells, yet the cells below a span keep their columns; the picture
         // stands in its own paragraph.
         {
             "title: Word Sample",
             "h1 Word Sample",
             "h1 [b:Chapter One]",
             "p Plain text with [b:bold words] and [i:italic words] and café au lait.",
             "h2 [bi:Section Two]",
             "p •@0 first item",
             "p •@0 second item",
             "p ◦@1 nested item",
             "p 1.@0 one",
             "p 2.@0 two",
             "table",
             " header row",
             "  cell*1",
             "   p [b:Name]",
             "  cell*1",
             "   p [b:Kind]",
             "  cell*1",
             "   p [b:Count]",
             " row",
             "  cell*2",
             "   p wide cell",
             "  cell*1^2",
             "   p 3",
             " row",
             "  cell*1",
             "   p left",
             "  cell*1",
             "   p right",
             "  cell*1",
             "p ",
             "picture 73",
             "p Last paragraph.",
         }},
        {"office.odt",
         {
             "title: Word Sample",
             "h1 [b#345a8a:Word Sample]",
             "h1 [b#4f81bd:Chapter One]",
             "p Plain text with [b:bold words] and [i:italic words] and café au lait.",
             "h2 [b#4f81bd:Section Two]",
             "p •@0 first item",
             "p •@0 second item",
             "p –@1 nested item",  // the dash its list style gives the second level
             "p 1.@0 one",
             "p 2.@0 two",
             "table",
             " header row",
             "  cell*1",
             "   p Name",
             "  cell*1",
             "   p Kind",
             "  cell*1",
             "   p Count",
             " row",
             "  cell*2",
             "   p wide cell",
             "  cell*1^2",
             "   p 3",
             " row",
             "  cell*1",
             "   p left",
             "  cell*1",
             "   p right",
             "  cell*1",  // under the Count that spans down, as DOCX and RTF give it
             "p ",
             "picture 73",
             "p Last paragraph.",
         }},
        {"pandoc.rtf",
         // Every cell spans one column; the title is a paragraph in large type; the list markers are typed
         // (a bullet or dash and a tab, shown as typed), and the nested item's indent gives its level.
         {
             "title: none",
             "h2 [b:Word Sample]",
             "p ",
             "h1 [b:Chapter One]",
             "p Plain text with [b:bold words] and [i:italic words] and café au lait.",
             "h2 [b:Section Two]",
             "p •@0 first item",
             "p •@0 second item",
             "p –@1 nested item",
             "p 1.@0 one",
             "p 2.@0 two",
             "table",
             " row",
             "  cell*1",
             "   p Name",
             "  cell*1",
             "   p Kind",
             "  cell*1",
             "   p Count",
             " row",
             "  cell*1",
             "   p wide cell",
             "  cell*1",
             "  cell*1",
             "   p 3",
             " row",
             "  cell*1",
             "   p left",
             "  cell*1",
             "   p right",
             "  cell*1",
             "p ",
             "p ",
             "picture 73",
             "p ",
             "p Last paragraph.",
         }},
        {"office.rtf",
         // List text groups give the markers; the picture is kept as PNG; the wide cell ends where two
         // cells of the other rows do.
         {
             "title: Word Sample",
             "h1 [b#345a8a:Word Sample]",
             "h1 [b#4f81bd:Chapter One]",
             "p Plain text with [b:bold words] and [i:italic words] and café au lait.",
             "h2 [b#4f81bd:Section Two]",
             "p •@0 first item",
             "p •@0 second item",
             "p •@1 nested item",
             "p 1.@0 one",
             "p 2.@0 two",
             "table",
             " row",
             "  cell*1",
             "   p Name",
             "  cell*1",
             "   p Kind",
             "  cell*1",
             "   p Count",
             " row",
             "  cell*2",
             "   p wide cell",
             "  cell*1^2",
             "   p 3",
             " row",
             "  cell*1",
             "   p left",
             "  cell*1",
             "   p right",
             "  cell*1",
             "p ",
             "picture 73",  // dot.png whole: the picture's property texts are no data
             "p ",
             "p Last paragraph.",
         }},
    };
    return table;
}

const Expected& expected_for(const std::string& fixture) {
    for (const Expected& expected : expected_results()) {
        if (expected.fixture == fixture) return expected;
    }
    std::abort();
}

TEST(WordFormats, EachCommittedConversionImportsAsExpected) {
    for (const Expected& expected : expected_results()) {
        SCOPED_TRACE(expected.fixture);
        const auto result = import_by_name(expected.fixture, test::read_fixture("word/" + expected.fixture));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(test::describe_word_result(*result), expected.lines);
    }
}

TEST(WordFormats, PicturesKeepTheirBytes) {
    const std::string png = test::read_fixture("word/dot.png");
    for (const std::string fixture : {"pandoc.docx", "pandoc.odt", "pandoc.rtf"}) {
        SCOPED_TRACE(fixture);
        const auto result = import_by_name(fixture, test::read_fixture("word/" + fixture));
        ASSERT_TRUE(result.has_value());
        bool found = false;
        for (const ImportBlock& block : result->blocks) {
            if (const auto* picture = std::get_if<ImportBlock::Picture>(&block.value)) {
                found = std::string(picture->bytes->begin(), picture->bytes->end()) == png;
            }
        }
        EXPECT_TRUE(found);
    }
}

// Superscripts, subscripts, small capitals and capitals LibreOffice saved in each format
// (fixtures/formats/make.sh).
TEST(WordFormats, PositionsAndCapitalsSurviveEachFormat) {
    const std::vector<std::string> expected = {
        "title: none",
        "p x[^:2] and H[_:2]O",
        "p [k:Small Caps] and [C:upper] and a note[b^:1]",
    };
    for (const std::string fixture : {"formats.odt", "formats.docx", "formats.rtf"}) {
        SCOPED_TRACE(fixture);
        const auto result = import_by_name(fixture, test::read_fixture("formats/" + fixture));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(test::describe_word_result(*result), expected);
    }
    // A web page's sup and sub, which LibreOffice writes as raised and lowered runs in a smaller size.
    const std::vector<std::string> raised = {"title: none", "p E = mc[^:2] and H[_:2]O, x[^:n+1]."};
    for (const std::string fixture : {"raised.odt", "raised.docx", "raised.rtf"}) {
        SCOPED_TRACE(fixture);
        const auto result = import_by_name(fixture, test::read_fixture("formats/" + fixture));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(test::describe_word_result(*result), raised);
    }
}

// A footnote of two paragraphs and an endnote, as LibreOffice saves them in each format
// (fixtures/notes/make.sh), come in as notes at their places, with the text of their paragraphs.
TEST(WordFormats, NotesComeInAtTheirPlaces) {
    const std::vector<std::string> expected = {
        "title: none",
        "p A claim[note:First source, page 4.\nSecond paragraph.] and an aside[note:Said later.] end.",
    };
    for (const std::string fixture : {"notes.odt", "notes.docx", "notes.rtf"}) {
        SCOPED_TRACE(fixture);
        const auto result = import_by_name(fixture, test::read_fixture("notes/" + fixture));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(test::describe_word_result(*result), expected);
    }
}

// pandoc's conversion made now, where pandoc is installed, gives the committed result.
TEST(WordFormats, FreshPandocConversionsImportAsCommitted) {
    if (std::system("pandoc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is not installed";
    char dir[] = "/tmp/folvane-word-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string source = std::string(FOLVANE_SOURCE_DIR) + "/docimport/tests/fixtures/word";
    for (const std::string format : {"docx", "odt", "rtf"}) {
        SCOPED_TRACE(format);
        const std::string out = std::string(dir) + "/fresh." + format;
        const std::string command = "cd '" + source + "' && pandoc -f html source.html -s -o '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(out.c_str());
        const auto result = import_by_name(out, bytes);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(test::describe_word_result(*result), expected_for("pandoc." + format).lines);
    }
    std::remove(dir);
}

}  // namespace
}  // namespace docimport

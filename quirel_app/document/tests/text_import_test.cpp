#include "quirel_app/document/text_import.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <tuple>
#include <vector>

#include "layout/compose/document_composition.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/document/tests/fixtures.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::document {
namespace {

using namespace fixtures;
using doc::fixtures::make_zip;
using doc::fixtures::RawEntry;
namespace model = layout::model;

constexpr std::uint64_t mib = 1048576;

const std::string docx_body =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>)";

std::expected<ImportedText, doc::OpenErrorKind> import(const std::filesystem::path& path) {
    return import_text_document(model::default_styles({}), path, 400);
}

std::string first_text(const ImportedText& text) {
    const auto* para = std::get_if<model::Para>(&text.blocks.at(0));
    return para != nullptr ? model::paragraph_text(*para) : std::string();
}

TEST(TextImport, KindsComeFromTheExtension) {
    TempDir dir;
    write_file(dir / "Report.TXT", "Quarterly\nfigures");
    const auto report = import(dir / "Report.TXT");
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(first_text(*report), "Quarterly");
    for (const char* name : {"notes.", ".txt", "photo.jpg"}) {
        write_file(dir / name, "text");
        EXPECT_EQ(import(dir / name), std::unexpected(doc::OpenErrorKind::unsupported())) << name;
    }
}

TEST(TextImport, SizesAreJudgedPerKind) {
    TempDir dir;
    write_sparse(dir / "big.md", 65 * mib);
    const LogCapture log;
    EXPECT_EQ(import(dir / "big.md"), std::unexpected(doc::OpenErrorKind::too_large()));
    EXPECT_TRUE(log.messages().empty());
    // Within the DOCX limit the file is read, and its reader judges the zeros.
    write_sparse(dir / "big.docx", 65 * mib);
    EXPECT_EQ(import(dir / "big.docx"), std::unexpected(doc::OpenErrorKind::damaged()));
    EXPECT_EQ(log.messages(), std::vector<std::string>{"a text file was refused: Damaged"});
}

TEST(TextImport, ReaderRefusalsAreLoggedWithTheirKind) {
    TempDir dir;
    write_file(dir / "blank.rtf", " \t\r\n\f  ");
    std::vector<RawEntry> crowded{{"word/document.xml", docx_body}};
    for (int i = 0; crowded.size() < 20001; ++i) crowded.push_back({fmt::format("f{}", i), ""});
    write_bytes(dir / "crowded.docx", make_zip(crowded));
    write_bytes(dir / "bodiless.docx", make_zip({{"word/styles.xml", "<w:styles/>"}}));

    const std::pair<const char*, const char*> cases[] = {
        {"blank.rtf", "a text file was refused: Damaged"},
        {"crowded.docx", "a text file was refused: TooLarge"},
        {"bodiless.docx", "a text file was refused: Damaged"},
    };
    for (const auto& [name, line] : cases) {
        const LogCapture log;
        EXPECT_EQ(import(dir / name), std::unexpected(doc::OpenErrorKind::damaged())) << name;
        EXPECT_EQ(log.messages(), std::vector<std::string>{line}) << name;
    }
}

TEST(TextImport, ADocxWithDamagedStylesStillOpens) {
    TempDir dir;
    write_bytes(dir / "a.docx",
                make_zip({{"word/document.xml", docx_body}, {"word/styles.xml", "<w:styles"}}));
    const auto read = import(dir / "a.docx");
    ASSERT_TRUE(read.has_value()) << read.error().debug_string();
    EXPECT_EQ(first_text(*read), "Hello");
}

TEST(TextImport, AnRtfPackageIsReadThroughItsTxtRtf) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Letter.rtfd");
    EXPECT_EQ(import(dir / "Letter.rtfd"), std::unexpected(doc::OpenErrorKind::damaged()));
    write_file(dir / "Letter.rtfd" / "TXT.rtf", "{\\rtf1 Dear reader\\par}");
    const auto read = import(dir / "Letter.rtfd");
    ASSERT_TRUE(read.has_value()) << read.error().debug_string();
    EXPECT_EQ(first_text(*read), "Dear reader");
    // White space before the start is allowed.
    write_file(dir / "spaced.rtf", "\n\t {\\rtf1 x}");
    EXPECT_TRUE(import(dir / "spaced.rtf").has_value());
}

TEST(TextImport, RaisedLoweredCapitalRunsAndNotesKeepWhatTheyAre) {
    TempDir dir;
    write_file(dir / "marks.rtf", "{\\rtf1 x{\\super 2} H{\\sub 2}O {\\scaps s}{\\caps u}{\\*\\footnote n}}");
    const auto read = import(dir / "marks.rtf");
    ASSERT_TRUE(read.has_value());
    const auto& runs = std::get<model::Para>(read->blocks.at(0)).runs;
    using P = model::Position;
    using C = model::Caps;
    const std::vector<std::tuple<std::string, std::optional<P>, std::optional<C>>> expected = {
        {"x", std::nullopt, std::nullopt},  {"2", P::Superscript, std::nullopt},
        {" H", std::nullopt, std::nullopt}, {"2", P::Subscript, std::nullopt},
        {"O ", std::nullopt, std::nullopt}, {"s", std::nullopt, C::SmallCaps},
        {"u", std::nullopt, C::AllCaps},
    };
    ASSERT_EQ(runs.size(), expected.size() + 1);
    EXPECT_EQ(runs.back().special, (base::OptionalBox<model::RunSpecial>(model::Footnote{"n"})));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::make_tuple(runs[i].text, runs[i].props->position, runs[i].props->caps), expected[i])
            << i;
    }
}

TEST(TextImport, AReaderYieldingNothingGivesOneEmptyParagraph) {
    TempDir dir;
    write_file(dir / "empty.html", "");
    const auto read = import(dir / "empty.html");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->blocks.size(), 1u);
    EXPECT_EQ(read->blocks[0], model::Block(model::Para{}));
}

TEST(BuildTextDocument, ALongTextFlowsOntoA4PagesInsideTheMargins) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += fmt::format("Line {} of a text long enough to need several pages.\n", i);
    write_file(dir / "long.txt", text);
    const auto document = build_text_document(dir / "long.txt");
    ASSERT_TRUE(document.has_value());
    EXPECT_NEAR(document->setup.width, 595.2755905511812, 1e-9);
    EXPECT_NEAR(document->setup.height, 841.8897637795277, 1e-9);
    EXPECT_NEAR(document->setup.margins.top, 56.69291338582678, 1e-9);
    ASSERT_GT(document->pages.size(), 2u);
    ASSERT_EQ(document->stories.size(), 1u);
    const model::Story& story = *document->stories[0];
    EXPECT_EQ(story.frames.size(), document->pages.size());
    const double m = document->setup.margins.top;
    for (std::size_t i = 0; i < document->pages.size(); ++i) {
        const std::vector<model::Item>& items = *document->pages[i].items;
        ASSERT_EQ(items.size(), 1u) << "page " << i;
        const auto* frame = std::get_if<model::TextFrame>(&items[0].kind);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->story, story.id);
        EXPECT_EQ(story.frames[i], items[0].id);
        const geometry::Rect inside{m, m, document->setup.width - m, document->setup.height - m};
        EXPECT_NEAR(items[0].bounds.x0, inside.x0, 1e-6);
        EXPECT_NEAR(items[0].bounds.y0, inside.y0, 1e-6);
        EXPECT_NEAR(items[0].bounds.x1, inside.x1, 1e-6);
        EXPECT_NEAR(items[0].bounds.y1, inside.y1, 1e-6);
    }
}

// The first layout of the built document takes over the composition its flow left in the context: it
// lays out next to nothing again and gives what composing from nothing gives.
TEST(BuildTextDocument, TheFlowLeavesItsCompositionForTheFirstLayout) {
    struct Case {
        const char* name;
        int lines;
    } cases[] = {{"one page", 3}, {"several pages", 400}};
    for (const auto& c : cases) {
        TempDir dir;
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += fmt::format("Line {} of a text long enough to need several pages.\n", i);
        write_file(dir / "long.txt", text);
        layout::compose::LayoutContext flowed(text_engine::scan_system_fonts());
        const auto document = build_text_document(dir / "long.txt", "long.qrld", &flowed);
        ASSERT_TRUE(document.has_value()) << c.name;
        const layout::compose::CompositionJob job{"long.qrld", layout::compose::today_utc()};
        const auto taken_over = layout::compose::compose_document(flowed, *document, job);
        EXPECT_LE(flowed.paragraphs_this_pass, 1u) << c.name;
        layout::compose::LayoutContext fresh(text_engine::scan_system_fonts());
        const auto composed = layout::compose::compose_document(fresh, *document, job);
        ASSERT_EQ(taken_over.size(), composed.size()) << c.name;
        for (std::size_t k = 0; k < composed.size(); ++k) {
            const auto& a = taken_over[k];
            const auto& b = composed[k];
            EXPECT_EQ(a.overset, b.overset) << c.name;
            EXPECT_EQ(a.frames, b.frames) << c.name;
            EXPECT_EQ(a.placements, b.placements) << c.name;
            ASSERT_EQ(a.lines.size(), b.lines.size()) << c.name;
            for (std::size_t i = 0; i < a.lines.size(); ++i) {
                const auto& x = a.lines[i];
                const auto& y = b.lines[i];
                EXPECT_EQ(
                    std::tie(x.block, x.chain_frame, x.line.start, x.line.end, x.line.x, x.line.baseline),
                    std::tie(y.block, y.chain_frame, y.line.start, y.line.end, y.line.x, y.line.baseline))
                    << c.name << ", line " << i;
            }
        }
    }
}

}  // namespace
}  // namespace quirel_app::document

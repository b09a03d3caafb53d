#include "shell/self_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "layout/epub/epub_writer.hpp"
#include "layout/epub/tests/epubcheck.hpp"
#include "shell/self_test_outcomes.hpp"

namespace shell {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends with a line feed";
    return lines;
}

struct SelfTestRun {
    int status;
    std::vector<std::string> lines;
};

SelfTestRun run_checks(const std::expected<std::vector<SelfTestDocument>, std::string>& documents,
                       std::span<const SelfTestCheckEntry> checks) {
    std::string out;
    const int status = run_self_test_on(documents, checks, [&](const std::string& lines) { out += lines; });
    return {status, lines_of(out)};
}

TEST(SelfTest, ThisBuildPasses32LinesInOrder) {
    const SelfTestRun result = run_checks(self_test_documents(), self_test_checks());
    EXPECT_EQ(result.status, 0);
    ASSERT_EQ(result.lines.size(), 32u);
    const char* names[] = {"sample", "flyer", "poster", "trifold", "menu", "newsletter", "card", "booklet"};
    for (std::size_t i = 0; i < 32; i += 4) {
        EXPECT_EQ(result.lines[i], std::string("ok   ") + names[i / 4] + ": save and open");
        EXPECT_EQ(result.lines[i + 1], std::string("ok   ") + names[i / 4] + ": PDF");
        EXPECT_EQ(result.lines[i + 2], std::string("ok   ") + names[i / 4] + ": IDML round trip");
        EXPECT_EQ(result.lines[i + 3], std::string("ok   ") + names[i / 4] + ": EPUB");
    }
}

TEST(SelfTest, TheCarriedSampleHasTwoPagesFourteenStoriesAndOnePicture) {
    const auto documents = self_test_documents();
    ASSERT_TRUE(documents.has_value()) << documents.error();
    ASSERT_TRUE(documents->front().state.has_value());
    const auto& sample = documents->front().state->layout;
    EXPECT_EQ(sample.pages.size(), 2u);
    EXPECT_EQ(sample.stories.size(), 14u);
    ASSERT_EQ(sample.assets.size(), 1u);
    const auto& jpeg = *sample.assets[0].data;
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(jpeg[2], 0xFF);
}

CheckOutcome passes(const SelfTestDocument&) {
    return CheckOutcome::pass();
}
CheckOutcome fails_for_the_card(const SelfTestDocument& document) {
    return document.name == "card" ? CheckOutcome::fail("opened differently") : CheckOutcome::pass();
}

TEST(SelfTest, PassesOnlyWhenEveryCheckPassesAndRunsEveryCheckRegardless) {
    const std::array<SelfTestCheckEntry, 4> all_pass{
        {{"save and open", passes}, {"PDF", passes}, {"IDML round trip", passes}, {"EPUB", passes}}};
    SelfTestRun result = run_checks(self_test_documents(), all_pass);
    EXPECT_EQ(result.status, 0);
    ASSERT_EQ(result.lines.size(), 32u);
    EXPECT_EQ(result.lines.front(), "ok   sample: save and open");
    for (const std::string& line : result.lines) EXPECT_TRUE(line.starts_with("ok   ")) << line;

    const std::array<SelfTestCheckEntry, 4> one_fails{{{"save and open", fails_for_the_card},
                                                       {"PDF", passes},
                                                       {"IDML round trip", passes},
                                                       {"EPUB", passes}}};
    result = run_checks(self_test_documents(), one_fails);
    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(result.lines.size(), 32u);
    EXPECT_EQ(result.lines[24], "FAIL card: save and open: opened differently");
    EXPECT_EQ(result.lines[25], "ok   card: PDF");
}

TEST(SelfTest, AnUnreadableSamplePrintsOneLine) {
    const SelfTestRun result =
        run_checks(std::unexpected(std::string("the document is not an object")), self_test_checks());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.lines, std::vector<std::string>{"FAIL sample: the document is not an object"});
}

TEST(SelfTestOutcomes, PdfNeedsItsSignatureAndAFontFileForEveryDescriptor) {
    struct Case {
        std::string_view pdf;
        bool stories;
        std::optional<std::string_view> failure;
    };
    const Case cases[] = {
        {"%PD", false, "not a PDF"},
        {"PDF-1.7", false, "not a PDF"},
        {"%PDF-1.7", false, std::nullopt},
        {"%PDF-1.7", true, "fonts left out"},
        {"%PDF /Type /FontDescriptor /Type /FontDescriptor /FontFile2", true, "fonts left out"},
        {"%PDF /Type /FontDescriptor /Type /FontDescriptor /FontFile2 /FontFile3", true, std::nullopt},
        {"%PDF \xff\xfe/Type /FontDescriptor\x80/FontFile", true, std::nullopt},
        {"%PDF /FontFile /FontFile", true, "fonts left out"},
    };
    for (const Case& c : cases) {
        const CheckOutcome outcome = pdf_check_outcome(c.pdf, c.stories);
        EXPECT_EQ(outcome.passed, !c.failure) << c.pdf;
        if (c.failure) {
            EXPECT_EQ(outcome.message, *c.failure) << c.pdf;
        }
    }
}

TEST(SelfTestOutcomes, IdmlAndEpubJudgeWhatCameBack) {
    const std::vector<std::string> texts{"a b", "c"};
    EXPECT_TRUE(idml_check_outcome(2, 2, texts, texts).passed);
    EXPECT_EQ(idml_check_outcome(2, 1, texts, texts).message, "2 pages came back as 1");
    EXPECT_EQ(idml_check_outcome(2, 2, texts, std::vector<std::string>{"a b"}).message, "the text changed");
    EXPECT_EQ(idml_check_outcome(2, 2, texts, std::vector<std::string>{"a b", "d"}).message,
              "the text changed");
    EXPECT_TRUE(epub_check_outcome("PK\x03\x04").passed);
    EXPECT_EQ(epub_check_outcome("P").message, "not a zip");
    EXPECT_EQ(epub_check_outcome("%PDF").message, "not a zip");
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST(SelfTest, TheCarriedSamplesBookPassesEpubcheck) {
    if (!layout::epub::testing::epubcheck_installed()) GTEST_SKIP() << "epubcheck is not installed";
    const auto documents = self_test_documents();
    ASSERT_TRUE(documents.has_value()) << documents.error();
    auto book =
        layout::epub::write_epub(documents->front().state->layout, {"Sample", "2026-01-01T00:00:00Z"});
    ASSERT_TRUE(book.has_value()) << book.error();
    std::string pattern = (std::filesystem::temp_directory_path() / "folvane-sample-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    EXPECT_EQ(layout::epub::testing::epubcheck_errors(pattern, "sample", *book), "");
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace shell

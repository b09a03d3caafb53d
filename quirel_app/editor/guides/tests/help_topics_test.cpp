#include "quirel_app/editor/guides/help_topics.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "texts/language.hpp"

namespace quirel_app::editor {
namespace {

struct HelpTopics : ::testing::Test {
    void TearDown() override { texts::set_ui_language(texts::Language::English); }
};

// Every text of an article that a language changes: title, summary, section and every block's texts.
std::vector<std::string> language_texts(const shell::Article& article) {
    std::vector<std::string> all{article.title.str(), article.summary.str()};
    if (article.section) all.push_back(article.section->str());
    for (const shell::ArticleBlock& block : article.blocks) {
        if (const auto* one = std::get_if<shell::SharedText>(&block.content)) {
            all.push_back(one->str());
        } else {
            for (const auto& item : std::get<std::vector<shell::SharedText>>(block.content))
                all.push_back(item.str());
        }
    }
    return all;
}

// The groups' headings in the order the learn panel shows them: the unsectioned group first, the others
// in order of first occurrence.
std::vector<std::string> group_order(const std::vector<shell::Article>& articles) {
    std::vector<std::string> groups;
    for (const auto& article : articles) {
        const std::string heading = article.section ? article.section->str() : "";
        if (std::find(groups.begin(), groups.end(), heading) == groups.end()) groups.push_back(heading);
    }
    return groups;
}

struct Expected {
    const char* id;
    int group;  // 0 unsectioned, then the three sections in order
    std::size_t steps;
    const char* keywords;
};

constexpr Expected expected[] = {
    {"start", 0, 5, "new document size template setup bleed facing pages"},
    {"workspace", 0, 5, "interface tools panel inspector zoom command palette advanced mode"},
    {"frames", 0, 5, "text frame picture frame place image photo graphics frame"},
    {"export", 0, 4, "save export pdf png jpeg share print"},
    {"styles", 1, 5, "paragraph style character style redefine heading body text font"},
    {"flow", 1, 5, "overset thread threading autoflow text flow red plus"},
    {"tabs", 1, 5, "tab stops leader dots decimal tab price list menu"},
    {"pages", 2, 4, "add page insert pages duplicate delete reorder go to page"},
    {"templates", 2, 5, "master page parent page page number folio running header"},
    {"pictures", 2, 4, "crop fit picture frame text wrap direct selection resolution"},
    {"print", 3, 5, "bleed preflight pdf/x crop marks package print shop cmyk"},
    {"merge", 3, 4, "data merge mail merge csv spreadsheet labels name cards"},
};

TEST_F(HelpTopics, EveryLanguageListsTheTwelveGuidesWithTheirGroupsStepsAndKeywords) {
    for (std::size_t l = 0; l < texts::language_count; ++l) {
        texts::set_ui_language(static_cast<texts::Language>(l));
        SCOPED_TRACE(l);
        const auto articles = help_topics();
        ASSERT_EQ(articles.size(), std::size(expected));
        const auto groups = group_order(articles);
        ASSERT_EQ(groups.size(), 4u);
        for (std::size_t i = 0; i < articles.size(); ++i) {
            const shell::Article& article = articles[i];
            const Expected& want = expected[i];
            SCOPED_TRACE(want.id);
            EXPECT_EQ(article.id.str(), want.id);
            EXPECT_EQ(article.keywords.str(), want.keywords);
            EXPECT_EQ(article.section.has_value(), want.group != 0);
            EXPECT_EQ(article.section ? article.section->str() : "", groups[want.group]);
            ASSERT_EQ(article.blocks.size(), 3u);
            EXPECT_EQ(article.blocks[0].kind, static_cast<int>(GuideBlockKind::Paragraph));
            EXPECT_EQ(article.blocks[1].kind, static_cast<int>(GuideBlockKind::Steps));
            EXPECT_EQ(article.blocks[2].kind, static_cast<int>(GuideBlockKind::Note));
            const auto* steps = std::get_if<std::vector<shell::SharedText>>(&article.blocks[1].content);
            ASSERT_NE(steps, nullptr);
            EXPECT_EQ(steps->size(), want.steps);
            for (const auto& text : language_texts(article)) EXPECT_FALSE(text.empty());
            EXPECT_TRUE(show_me_action(article));
        }
    }
}

TEST_F(HelpTopics, TwoCallsAgreeAndALanguageChangesEveryTextButNothingElse) {
    const auto english = help_topics();
    const auto again = help_topics();
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(language_texts(english[i]), language_texts(again[i]));
        EXPECT_EQ(english[i].id, again[i].id);
        EXPECT_EQ(english[i].picture.data(), again[i].picture.data());
    }
    EXPECT_EQ(english[0].title.str(), "Start a document");
    EXPECT_EQ(group_order(english),
              (std::vector<std::string>{"", "Text and type", "Pages and pictures", "Print and share"}));

    for (std::size_t l = 1; l < texts::language_count; ++l) {
        texts::set_ui_language(static_cast<texts::Language>(l));
        SCOPED_TRACE(l);
        const auto other = help_topics();
        ASSERT_EQ(other.size(), english.size());
        for (std::size_t i = 0; i < english.size(); ++i) {
            SCOPED_TRACE(english[i].id.str());
            const auto before = language_texts(english[i]);
            const auto after = language_texts(other[i]);
            ASSERT_EQ(before.size(), after.size());
            for (std::size_t t = 0; t < before.size(); ++t) EXPECT_NE(before[t], after[t]) << before[t];
            EXPECT_EQ(english[i].id, other[i].id);
            EXPECT_EQ(english[i].keywords, other[i].keywords);
            EXPECT_EQ(english[i].picture.data(), other[i].picture.data());
            EXPECT_EQ(english[i].picture.size(), other[i].picture.size());
        }
    }
}

TEST_F(HelpTopics, TheTextsKeepTheirMarkers) {
    const auto articles = help_topics();
    EXPECT_NE(std::get<shell::SharedText>(articles[0].blocks[0].content).str().find("{app}"),
              std::string::npos);
    const auto& steps = std::get<std::vector<shell::SharedText>>(articles[0].blocks[1].content);
    EXPECT_NE(steps[1].str().find("{key:secondary-n}"), std::string::npos);
    EXPECT_NE(steps[4].str().find("[Document Setup]"), std::string::npos);
}

// The frame of a JPEG file: its start-of-frame marker's kind and the picture's size.
struct JpegFrame {
    std::uint8_t marker = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool jfif = false;
};

std::optional<JpegFrame> jpeg_frame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    JpegFrame frame;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (marker == 0xE0 && at + 9 <= bytes.size())
            frame.jfif = std::string_view(reinterpret_cast<const char*>(&bytes[at + 4]), 5) ==
                         std::string_view("JFIF\0", 5);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > bytes.size()) return std::nullopt;
            frame.marker = marker;
            frame.height = (std::uint32_t{bytes[at + 5]} << 8) | bytes[at + 6];
            frame.width = (std::uint32_t{bytes[at + 7]} << 8) | bytes[at + 8];
            return frame;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

TEST_F(HelpTopics, EveryPictureIsA640By400BaselineJfif) {
    const auto articles = help_topics();
    for (const auto& article : articles) {
        SCOPED_TRACE(article.id.str());
        const auto frame = jpeg_frame(article.picture);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->marker, 0xC0);  // baseline
        EXPECT_TRUE(frame->jfif);
        EXPECT_EQ(frame->width, 640u);
        EXPECT_EQ(frame->height, 400u);
        const auto end = article.picture.last(2);
        EXPECT_EQ(end[0], 0xFF);
        EXPECT_EQ(end[1], 0xD9);
    }
    // Each guide its own picture.
    for (std::size_t i = 1; i < articles.size(); ++i)
        EXPECT_NE(articles[i].picture.data(), articles[0].picture.data());
}

}  // namespace
}  // namespace quirel_app::editor

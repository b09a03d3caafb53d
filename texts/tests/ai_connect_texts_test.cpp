#include "texts/ai_connect_texts.hpp"

#include <gtest/gtest.h>

#include "texts/tests/language_guard.hpp"

namespace texts {
namespace {

using AiConnectTextsTest = LanguageTest;

TEST_F(AiConnectTextsTest, EveryLanguageByteSelectsOneOfTheSevenRecords) {
    set_ui_language(static_cast<Language>(7));
    EXPECT_EQ(AiConnectTexts::current().dont_allow_label, "Don’t Allow");
    set_ui_language(static_cast<Language>(8));
    EXPECT_EQ(AiConnectTexts::current().dont_allow_label, "Nicht erlauben");
    for (std::size_t index = 0; index < language_count; ++index) {
        const AiConnectTexts& record = texts_of<AiConnectTexts>(static_cast<Language>(index));
        EXPECT_EQ(record.ai_connect_title, "AI Connect");
        EXPECT_EQ(record.claude_desktop_name, "Claude Desktop");
        EXPECT_EQ(record.codex_name, "Codex");
    }
}

TEST(AiConnectTexts, TheRecordHoldsFortySixTextsWithTypographicMarks) {
    static_assert(sizeof(AiConnectTexts) == 46 * sizeof(std::string_view));
    const AiConnectTexts& english = texts_of<AiConnectTexts>(Language::English);
    EXPECT_EQ(english.ai_connect_settings_item, "AI Connect Settings\u2026");
    EXPECT_EQ(english.dont_allow_label, "Don\u2019t Allow");
    EXPECT_EQ(english.approval_more, "and {count} more");
}

}  // namespace
}  // namespace texts

#include "texts/plural.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "texts/plural_catalogue.hpp"
#include "texts/tests/language_guard.hpp"

namespace texts {
namespace {

constexpr auto One = PluralCategory::One;
constexpr auto Few = PluralCategory::Few;
constexpr auto Other = PluralCategory::Other;

TEST(PluralCategory, FollowsEachLanguagesRules) {
    struct Case {
        Language language;
        std::uint32_t count;
        PluralCategory expected;
    };
    const std::vector<Case> cases = {
        {Language::English, 0, Other},    {Language::English, 1, One},
        {Language::English, 2, Other},    {Language::German, 1, One},
        {Language::German, 21, Other},    {Language::Spanish, 0, Other},
        {Language::Hungarian, 5, Other},  {Language::French, 0, One},
        {Language::French, 1, One},       {Language::French, 2, Other},
        {Language::Slovak, 0, Other},     {Language::Slovak, 1, One},
        {Language::Slovak, 2, Few},       {Language::Slovak, 3, Few},
        {Language::Slovak, 4, Few},       {Language::Slovak, 5, Other},
        {Language::Slovak, 22, Other},    {Language::Romanian, 0, Few},
        {Language::Romanian, 1, One},     {Language::Romanian, 2, Few},
        {Language::Romanian, 19, Few},    {Language::Romanian, 20, Other},
        {Language::Romanian, 100, Other}, {Language::Romanian, 101, Few},
        {Language::Romanian, 119, Few},   {Language::Romanian, 120, Other},
        {Language::Romanian, 201, Few},   {Language::Romanian, 4294967295u, Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plural_category(c.language, c.count), c.expected)
            << language_code(c.language) << " " << c.count;
    }
}

using PluralText = LanguageTest;

TEST_F(PluralText, PicksTheFormOfTheCurrentLanguageForThePagesMessage) {
    struct Case {
        Language language;
        std::uint32_t count;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Language::English, 0, "0 pages"},
        {Language::English, 1, "1 page"},
        {Language::French, 0, "0 page"},
        {Language::German, 0, "0 Seiten"},
        {Language::Slovak, 3, "3 strany"},
        {Language::Slovak, 5, "5 strán"},
        {Language::Slovak, 0, "0 strán"},
        {Language::Romanian, 0, "0 pagini"},
        {Language::Romanian, 19, "19 pagini"},
        {Language::Romanian, 119, "119 pagini"},
        {Language::Romanian, 20, "20 de pagini"},
        {Language::Romanian, 100, "100 de pagini"},
        {Language::English, 4294967295u, "4294967295 pages"},
    };
    for (const Case& c : cases) {
        set_ui_language(c.language);
        EXPECT_EQ(plural_text(current_texts<PluralCatalogue>().pages, c.count), c.expected)
            << language_code(c.language) << " " << c.count;
    }
}

TEST_F(PluralText, CountOneTakesTheOneFormInEveryLanguage) {
    for (std::size_t index = 0; index < language_count; ++index) {
        const auto language = static_cast<Language>(index);
        set_ui_language(language);
        const PluralForms& forms = current_texts<PluralCatalogue>().pages;
        EXPECT_EQ(plural_text(forms, 1), fill_placeholders(forms.one, {{"n", "1"}}))
            << language_code(language);
    }
}

TEST_F(PluralText, LeavesOtherPlaceholdersForTheCaller) {
    set_ui_language(Language::English);
    const std::string text = plural_text(current_texts<PluralCatalogue>().replace_matches, 2);
    EXPECT_EQ(text, "Replace 2 matches of “{find}”");
    EXPECT_EQ(fill_placeholders(text, {{"find", "cat"}}), "Replace 2 matches of “cat”");
}

}  // namespace
}  // namespace texts

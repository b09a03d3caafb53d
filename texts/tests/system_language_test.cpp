#include "texts/system_language.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/tests/locale_environment.hpp"

namespace texts {
namespace {

TEST(LanguageFromTags, TakesTheFirstSupportedLanguagePart) {
    struct Case {
        std::vector<std::string> tags;
        Language expected;
    };
    const std::vector<Case> cases = {
        {{"pt-BR", "de-CH"}, Language::German},
        {{"EN_us"}, Language::English},
        {{"zh-Hans", "ger"}, Language::English},
        {{"fr@calendar=x"}, Language::French},
        {{}, Language::English},
        {{"SK.UTF-8"}, Language::Slovak},
        {{"hu_HU.UTF-8@euro"}, Language::Hungarian},
        {{"-ro", "ro"}, Language::Romanian},        // an empty language part is skipped
        {{"pt", "", "es"}, Language::English},      // reading stops at an empty tag
        {{"pt", "\xFF", "es"}, Language::English},  // and at one that is not UTF-8
        {{"esp", "es_ES"}, Language::Spanish},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(language_from_tags(c.tags), c.expected) << (c.tags.empty() ? "(none)" : c.tags.front());
    }
}

using PreferredLanguageTags = LocaleEnvironment;

TEST_F(PreferredLanguageTags, ReadsLanguageListThenTheLocaleVariables) {
    set("LANGUAGE", "pt_BR::de");
    set("LC_ALL", "");
    set("LC_MESSAGES", "fr_FR.UTF-8");
    set("LANG", "hu_HU.UTF-8");
    EXPECT_EQ(preferred_language_tags(),
              (std::vector<std::string>{"pt_BR", "de", "fr_FR.UTF-8", "hu_HU.UTF-8"}));
    EXPECT_EQ(system_language(), Language::German);
}

TEST_F(PreferredLanguageTags, SkipsTheCAndPosixLocales) {
    set("LC_ALL", "C");
    set("LC_MESSAGES", "POSIX");
    set("LANG", "ro_RO.UTF-8");
    EXPECT_EQ(preferred_language_tags(), (std::vector<std::string>{"ro_RO.UTF-8"}));
    EXPECT_EQ(system_language(), Language::Romanian);
}

TEST_F(PreferredLanguageTags, NothingSetGivesEnglish) {
    EXPECT_TRUE(preferred_language_tags().empty());
    EXPECT_EQ(system_language(), Language::English);
    set("LANG", "C.UTF-8");
    EXPECT_EQ(system_language(), Language::English);
}

}  // namespace
}  // namespace texts

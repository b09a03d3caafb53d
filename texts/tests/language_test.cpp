#include "texts/language.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/language_preference.hpp"
#include "texts/lookup.hpp"
#include "texts/tests/language_guard.hpp"
#include "texts/tests/locale_environment.hpp"
#include "texts/ui_catalogue.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace texts {
namespace {

TEST(LanguageDeathTest, EveryLookupIsEnglishUntilTheLanguageIsSet) {
    // A fresh process, so no other test has set the language byte yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool english = current_language() == Language::English &&
                                 current_texts<UiCommonCatalogue>().cancel == "Cancel" &&
                                 current_texts<Catalogue>().untitled == "Untitled";
            std::exit(english ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

using Lookup = LanguageTest;

TEST_F(Lookup, FollowsTheLanguageByteAtTheNextLookup) {
    set_ui_language(Language::Spanish);
    EXPECT_EQ(current_texts<UiCommonCatalogue>().ok, "Aceptar");
    set_ui_language(Language::Hungarian);
    EXPECT_EQ(current_texts<UiCommonCatalogue>().ok, "OK");
    EXPECT_EQ(fill_placeholders(current_texts<UiCatalogue>().tour_step, {{"current", "2"}, {"total", "5"}}),
              "Lépés: 2/5");
    set_ui_language(Language::German);
    EXPECT_EQ(current_texts<Catalogue>().swatch_paper, "Papier");
    EXPECT_EQ(current_texts<Catalogue>().first_layer, "Ebene 1");
}

TEST_F(Lookup, MainAndShellCataloguesReachTheCommonLabelsOfTheSameLanguage) {
    for (std::size_t index = 0; index < language_count; ++index) {
        const auto language = static_cast<Language>(index);
        set_ui_language(language);
        EXPECT_EQ(&current_texts<Catalogue>().shell, &texts_of<ShellCatalogue>(language));
        EXPECT_EQ(&current_texts<Catalogue>().shell.common, &texts_of<UiCommonCatalogue>(language));
    }
    EXPECT_EQ(texts_of<Catalogue>(Language::French).shell.common.cancel, "Annuler");
}

TEST(LanguageCode, IsTheTwoLetterCodeInIndexOrder) {
    const char* expected[] = {"en", "de", "fr", "es", "hu", "sk", "ro"};
    for (std::size_t index = 0; index < language_count; ++index) {
        EXPECT_EQ(language_code(static_cast<Language>(index)), expected[index]);
    }
}

using LanguagePreference = LocaleEnvironment;

TEST_F(LanguagePreference, LaunchUsesThePreferenceOrTheSystem) {
    EXPECT_EQ(launch_language(3), Language::Spanish);
    EXPECT_EQ(launch_language(7), Language::Romanian);
    EXPECT_EQ(launch_language(254), Language::Romanian);
    EXPECT_EQ(launch_language(follow_system_language), Language::English);  // no supported system language
    set("LANGUAGE", "it:sk");
    EXPECT_EQ(launch_language(follow_system_language), Language::Slovak);
}

TEST_F(LanguagePreference, ChangeStoresOnlyWhatTheRulesSay) {
    set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(language_after_change(2, follow_system_language), Language::German);  // re-reads the system
    set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(language_after_change(follow_system_language, follow_system_language), std::nullopt);
    EXPECT_EQ(language_after_change(1, 4), Language::Hungarian);
    EXPECT_EQ(language_after_change(4, 4), std::nullopt);
    EXPECT_EQ(language_after_change(follow_system_language, 200), Language::Romanian);
}

}  // namespace
}  // namespace texts

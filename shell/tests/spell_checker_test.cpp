#include "shell/system_spell_checker.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "shell/spell_language.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

using ::testing::Contains;

TEST(MatchSpellLanguage, TriesTheWholeCodeThenItsLanguageThenALanguageOfTheSameBase) {
    struct Case {
        std::string_view code;
        std::vector<std::string> available;
        std::optional<std::size_t> match;
    };
    const Case cases[] = {
        {"en-US", {"en", "en_GB", "en_US"}, 2},
        {"DE", {"de"}, 0},
        {"de-de", {"de_AT", "de_DE"}, 1},
        {"pt-BR", {"pt_PT", "pt"}, 1},
        {"pt-BR", {"pt_PT"}, 0},
        {"xx", {"en_US", "de_DE"}, std::nullopt},
        {"", {"en_US"}, std::nullopt},
        {"", {"en_US", "_odd"}, 1},
        {"en", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(match_spell_language(c.code, c.available), c.match) << c.code;
}

// The installed dictionaries, with the learned words in a file of the fixture.
class SystemSpellCheckerTest : public ::testing::Test {
  protected:
    std::unique_ptr<SystemSpellChecker> make() {
        return std::make_unique<SystemSpellChecker>(find_dictionaries(system_dictionary_folder),
                                                    folder_ / "words.txt", "en");
    }
    testing::TempFolder folder_;
};

TEST_F(SystemSpellCheckerTest, ListsTheInstalledDictionaries) {
    const auto languages = make()->spelling_languages();
    for (std::string_view language : {"en_US", "de_DE", "fr", "es_ES", "hu_HU", "sk_SK", "ro_RO"}) {
        EXPECT_THAT(languages, Contains(std::string(language)));
    }
    EXPECT_TRUE(std::ranges::is_sorted(languages));
}

TEST_F(SystemSpellCheckerTest, ChecksAndGuessesInEnglishAndGerman) {
    auto checker = make();
    EXPECT_TRUE(checker->check_word("house", "en"));
    EXPECT_FALSE(checker->check_word("hosue", "en-US"));
    EXPECT_THAT(checker->word_guesses("hosue", "en_US"), Contains("house"));

    EXPECT_TRUE(checker->check_word("Straße", "de-DE"));
    EXPECT_TRUE(checker->check_word("Grüße", "de"));
    EXPECT_FALSE(checker->check_word("Strase", "de"));
    EXPECT_FALSE(checker->check_word("house", "de"));
    const auto guesses = checker->word_guesses("Strase", "de");
    EXPECT_THAT(guesses, Contains("Straße"));
    EXPECT_LE(guesses.size(), max_word_guesses);

    // A code no dictionary has falls back to the given language.
    EXPECT_TRUE(checker->check_word("house", "xx"));
    EXPECT_FALSE(checker->check_word("hosue", "xx"));
}

TEST_F(SystemSpellCheckerTest, WordsOver64BytesAreNeverChecked) {
    auto checker = make();
    const std::string long_word(65, 'q');
    EXPECT_TRUE(checker->check_word(long_word, "en"));
    EXPECT_TRUE(checker->word_guesses(long_word, "en").empty());
    checker->learn_word(long_word);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "words.txt"));
    EXPECT_FALSE(checker->check_word(std::string(64, 'q'), "en"));
}

TEST_F(SystemSpellCheckerTest, ALearnedWordCountsInEveryLanguageAndSurvivesARestart) {
    {
        auto checker = make();
        EXPECT_FALSE(checker->check_word("Folvane", "en"));
        EXPECT_FALSE(checker->check_word("Folvane", "de"));  // opened before the word is learned
        checker->learn_word("Folvane");
        EXPECT_TRUE(checker->check_word("Folvane", "en"));
        EXPECT_TRUE(checker->check_word("Folvane", "de"));
        EXPECT_TRUE(checker->check_word("Folvane", "fr"));
    }
    auto restarted = make();
    EXPECT_TRUE(restarted->check_word("Folvane", "en"));
    EXPECT_TRUE(restarted->check_word("Folvane", "hu"));
}

TEST_F(SystemSpellCheckerTest, AnIgnoredWordCountsUntilTheProcessEnds) {
    {
        auto checker = make();
        checker->ignore_word("qwxz");
        EXPECT_TRUE(checker->check_word("qwxz", "en"));
        EXPECT_TRUE(checker->check_word("qwxz", "ro"));
    }
    EXPECT_FALSE(make()->check_word("qwxz", "en"));
}

TEST_F(SystemSpellCheckerTest, ChecksFromManyThreadsAtOnce) {
    auto checker = make();
    std::vector<std::jthread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (!checker->check_word(t % 2 ? "Haus" : "house", t % 2 ? "de" : "en")) ++wrong;
                if (i % 10 == 0) checker->learn_word("word" + std::to_string(t * 100 + i));
            }
        });
    }
    threads.clear();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(checker->check_word("word110", "de"));
}

TEST(SystemSpellCheckerEncoding, ConvertsWordsToAndFromTheDictionarysSet) {
    testing::TempFolder folder;
    testing::write_file(folder / "xx_XX.aff", "SET ISO8859-1\nTRY aeiouäöüß\n");
    testing::write_file(folder / "xx_XX.dic",
                        "2\nk\xe4se\nstra\xdf"
                        "e\n");
    SystemSpellChecker checker(find_dictionaries(folder.path()), std::nullopt, "xx");
    EXPECT_EQ(checker.spelling_languages(), std::vector<std::string>{"xx_XX"});
    EXPECT_TRUE(checker.check_word("käse", "xx"));
    EXPECT_TRUE(checker.check_word("straße", "xx"));
    EXPECT_FALSE(checker.check_word("kase", "xx"));
    EXPECT_THAT(checker.word_guesses("kase", "xx"), Contains("käse"));
    // No Latin-1 form: nothing can be said about it.
    EXPECT_TRUE(checker.check_word("kőse", "xx"));
    checker.learn_word("grüß");
    EXPECT_TRUE(checker.check_word("grüß", "xx"));
}

TEST(SystemSpellCheckerEncoding, WithoutDictionariesEveryWordIsCorrect) {
    testing::TempFolder folder;
    SystemSpellChecker checker(find_dictionaries(folder.path()), std::nullopt, "en");
    EXPECT_TRUE(checker.spelling_languages().empty());
    EXPECT_TRUE(checker.check_word("hosue", "en"));
    EXPECT_TRUE(checker.word_guesses("hosue", "en").empty());
}

}  // namespace
}  // namespace shell

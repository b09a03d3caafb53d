#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/spelling/spell_sheet.hpp"
#include "quirel_app/editor/spelling_cache.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/system_spell_checker.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::spelling {
namespace {

// Rejects the words it was told, counting every question.
struct CountingChecker final : shell::SpellChecker {
    std::set<std::string, std::less<>> misspelled;
    std::set<std::string, std::less<>> accepted;
    int calls = 0;

    bool check_word(std::string_view word, std::string_view) override {
        ++calls;
        return accepted.contains(word) || !misspelled.contains(word);
    }
    std::vector<std::string> word_guesses(std::string_view word, std::string_view) override {
        return {std::string(word) + "s"};
    }
    void learn_word(std::string_view word) override { accepted.emplace(word); }
    void ignore_word(std::string_view word) override { accepted.emplace(word); }
    std::vector<std::string> spelling_languages() override { return {"en"}; }
};

struct Cache : ::testing::Test {
    std::shared_ptr<CountingChecker> checker = std::make_shared<CountingChecker>();
    SpellingCache cache{checker, {}, {}};
};

TEST_F(Cache, ABudgetedPassSendsAtMost150NewWordsAndTheNextPassTheRest) {
    const auto pass = [&] {
        CheckBudget budget{cache};
        for (int i = 0; i < 200; ++i) check_word_within_budget(budget, "word" + std::to_string(i), "en");
        return budget.exhausted;
    };
    EXPECT_TRUE(pass());
    EXPECT_EQ(checker->calls, 150);
    EXPECT_FALSE(pass()) << "remembered words use no budget";
    EXPECT_EQ(checker->calls, 200);
}

TEST_F(Cache, KeysHoldTheLanguageAndTheMapEmptiesPast50000) {
    checker->misspelled = {"colour"};
    EXPECT_FALSE(check_word_cached(cache, "colour", "en-US"));
    checker->misspelled.clear();
    EXPECT_TRUE(check_word_cached(cache, "colour", "en-GB"));
    EXPECT_FALSE(check_word_cached(cache, "colour", "en-US")) << "answered from the cache";
    EXPECT_EQ(checker->calls, 2);

    cache.results.clear();
    for (std::size_t i = 0; i < most_cached_words; ++i)
        cache.results.emplace(std::pair("w" + std::to_string(i), "en"), true);
    check_word_cached(cache, "one", "en");
    EXPECT_EQ(cache.results.size(), most_cached_words + 1);
    check_word_cached(cache, "two", "en");
    EXPECT_EQ(cache.results.size(), 1u);
}

TEST_F(Cache, ALearnedWordIsAskedAgain) {
    checker->misspelled = {"folvane"};
    EXPECT_FALSE(check_word_cached(cache, "folvane", "en"));
    checker->learn_word("folvane");
    clear_spelling_cache(cache);
    EXPECT_TRUE(check_word_cached(cache, "folvane", "en"));
    EXPECT_EQ(checker->calls, 2);
}

using editor::testing::framed_state;

struct EditorSpelling : editor::testing::EditorFixture {
    std::shared_ptr<CountingChecker> checker = std::make_shared<CountingChecker>();

    void SetUp() override {
        checker->misspelled = {"wrold", "speling"};
        run([&](Editor& e, gui::Window&, EditorContext&) {
            e.spelling = std::make_shared<SpellingCache>();
            e.spelling->checker = checker;
        });
    }
    void TearDown() override { texts::set_ui_language(texts::Language::English); }
    gui::Entity<SpellSheet> new_sheet() {
        return h.app.new_entity<SpellSheet>([&](auto&) { return SpellSheet{{}, {}, editor.downgrade()}; });
    }
    template <typename F>
    void on_sheet(const gui::Entity<SpellSheet>& sheet, F&& f) {
        sheet.update(h.app, [&](SpellSheet& s, SpellSheetContext& cx) { f(s, h.window(), cx); });
    }
};

TEST_F(EditorSpelling, MarksAreServedFromTheCacheOnlyWhenComplete) {
    open(framed_state({"Hello wrold here", "and some speling too"}));
    const MarksResult first =
        run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, true); });
    ASSERT_TRUE(first.complete);
    ASSERT_EQ(first.marks->size(), 2u);
    EXPECT_EQ((*first.marks)[0].start, 6u);
    EXPECT_EQ((*first.marks)[1].paragraph, 1u);
    const MarksResult again =
        run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, true); });
    EXPECT_EQ(again.marks, first.marks) << "the same shared list";

    // An incomplete result is stored but computed again.
    run([](Editor& e, gui::Window&, EditorContext&) { e.spelling_marks->complete = false; });
    const MarksResult redone =
        run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, true); });
    EXPECT_NE(redone.marks, first.marks);

    run([](Editor& e, gui::Window&, EditorContext& cx) {
        learn_or_ignore_word(e, "wrold", SpellingCommand::Learn, cx);
    });
    EXPECT_FALSE(read().spelling_marks) << "dropped after learning";
    EXPECT_EQ(read().spelling_generation, 1u);
    const MarksResult learned =
        run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, false); });
    ASSERT_EQ(learned.marks->size(), 1u);
    EXPECT_EQ((*learned.marks)[0].paragraph, 1u);
}

TEST_F(EditorSpelling, AContextClickFindsTheMarkAtEitherEndUnlessSpellingIsOff) {
    open(framed_state({"Hello wrold here"}));
    for (const std::size_t offset : {6u, 11u}) {
        const auto lookup = run([&](Editor& e, gui::Window&, EditorContext&) {
            return spelling_at_text_position(e, {30, 0, offset});
        });
        ASSERT_TRUE(lookup) << offset;
        EXPECT_EQ(lookup->text, "wrold");
        EXPECT_EQ(lookup->suggestions, std::vector<std::string>{"wrolds"});
    }
    EXPECT_FALSE(run([](Editor& e, gui::Window&, EditorContext&) {
        return spelling_at_text_position(e, {30, 0, 12});
    }));

    const auto lookup = run([](Editor& e, gui::Window&, EditorContext&) {
        return spelling_at_text_position(e, {30, 0, 8});
    });
    ASSERT_TRUE(lookup);
    const std::size_t steps = tab().history().steps.size();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        apply_spelling_suggestion(e, *lookup, "world", w, cx);
    });
    EXPECT_EQ(tab().history().steps.size(), steps + 1);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Spelling fix");

    run([](Editor& e, gui::Window&, EditorContext&) { e.check_spelling = false; });
    checker->misspelled = {"world"};
    EXPECT_FALSE(run([](Editor& e, gui::Window&, EditorContext&) {
        return spelling_at_text_position(e, {30, 0, 8});
    }));
}

TEST_F(EditorSpelling, WordsForTheAssistantCarrySuggestions) {
    EXPECT_FALSE(run([](Editor& e, gui::Window&, EditorContext&) { return spelling_words_for_ai(e); }));
    open(framed_state({"Hello wrold here"}));
    const auto issues = run([](Editor& e, gui::Window&, EditorContext&) { return spelling_words_for_ai(e); });
    ASSERT_TRUE(issues);
    ASSERT_EQ(issues->size(), 1u);
    EXPECT_EQ((*issues)[0].word, "wrold");
    EXPECT_EQ((*issues)[0].suggestions, std::vector<std::string>{"wrolds"});
}

TEST_F(EditorSpelling, NextAndIgnoreClearTheSheetOnTheOnlyMisspelling) {
    open(framed_state({"Hello wrold here"}));
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "Ignore" : "Next");
        auto sheet = new_sheet();
        on_sheet(sheet,
                 [](SpellSheet& s, gui::Window& w, SpellSheetContext& cx) { spelling_next(s, w, cx); });
        ASSERT_TRUE(sheet.read(h.app).current);
        EXPECT_EQ(sheet.read(h.app).current->word, "wrold");
        EXPECT_EQ(sheet.read(h.app).suggestions, std::vector<std::string>{"wrolds"});
        EXPECT_EQ(tab().caret, (TextCaret{std::nullopt, 30, {0, 6}, {0, 11}}));
        on_sheet(sheet, [&](SpellSheet& s, gui::Window& w, SpellSheetContext& cx) {
            if (ignore) {
                spelling_command(s, SpellingCommand::Ignore, w, cx);
            } else {
                spelling_next(s, w, cx);
            }
        });
        EXPECT_FALSE(sheet.read(h.app).current);
        EXPECT_TRUE(sheet.read(h.app).suggestions.empty());
    }
}

TEST_F(EditorSpelling, ReplacingIsOneSpellingFixStepAndMovesOn) {
    open(framed_state({"Hello wrold and speling"}));
    auto sheet = new_sheet();
    on_sheet(sheet, [](SpellSheet& s, gui::Window& w, SpellSheetContext& cx) { spelling_next(s, w, cx); });
    const std::size_t steps = tab().history().steps.size();
    on_sheet(sheet, [](SpellSheet& s, gui::Window& w, SpellSheetContext& cx) {
        replace_from_sheet(s, "world", w, cx);
    });
    EXPECT_EQ(tab().history().steps.size(), steps + 1);
    EXPECT_EQ(layout::model::paragraph_text(std::get<layout::model::Para>(
                  layout::model::find_story(tab().history().current_state().layout, 30)->blocks[0])),
              "Hello world and speling");
    ASSERT_TRUE(sheet.read(h.app).current);
    EXPECT_EQ(sheet.read(h.app).current->word, "speling");
}

TEST_F(EditorSpelling, TheRealDictionaryMarksTehWithTheAmongItsGuesses) {
    const auto dictionaries = shell::find_dictionaries(shell::system_dictionary_folder);
    if (std::ranges::none_of(dictionaries, [](const auto& d) { return d.language == "en_US"; })) {
        GTEST_SKIP() << "no en_US dictionary";
    }
    run([&](Editor& e, gui::Window&, EditorContext&) {
        e.spelling->checker =
            std::make_shared<shell::SystemSpellChecker>(dictionaries, std::nullopt, std::string("en_US"));
    });
    open(framed_state({"This is teh house"}));
    const MarksResult marks =
        run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, false); });
    ASSERT_EQ(marks.marks->size(), 1u);
    EXPECT_EQ((*marks.marks)[0].start, 8u);
    const auto found = run([](Editor& e, gui::Window& w, EditorContext& cx) {
        return find_next_misspelling(e, std::nullopt, w, cx);
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->word.word, "teh");
    EXPECT_NE(std::ranges::find(found->suggestions, "the"), found->suggestions.end());
}

// A story marked English (UK) is spelt with the English dictionary there is, whatever the interface's
// language; a paragraph that names no language follows the interface, checked again after a switch.
TEST_F(EditorSpelling, AParagraphsLanguagePicksItsDictionaryAndASwitchChecksAgain) {
    auto dictionaries = shell::find_dictionaries(shell::system_dictionary_folder);
    std::erase_if(dictionaries, [](const auto& d) { return d.language.starts_with("en_GB"); });
    const auto has = [&](std::string_view language) {
        return std::ranges::any_of(dictionaries, [&](const auto& d) { return d.language == language; });
    };
    if (!has("en_US") || !has("de_DE")) GTEST_SKIP() << "no en_US or de_DE dictionary";
    run([&](Editor& e, gui::Window&, EditorContext&) {
        e.spelling->checker =
            std::make_shared<shell::SystemSpellChecker>(dictionaries, std::nullopt, std::string("de_DE"));
    });
    texts::set_ui_language(texts::Language::German);
    auto state = framed_state({});
    layout::model::CharProps british;
    british.language = std::optional<std::string>("en-GB");
    layout::model::Para first = editor::testing::paragraph("The garden of teh house");
    first.runs[0].props = british;
    auto& blocks = state.layout.stories.make_mut(0).make_mut().blocks;
    blocks.clear();
    blocks.push_back(first);
    blocks.push_back(editor::testing::paragraph("The garden of teh house"));
    open(std::move(state));
    const auto marked = [&](std::size_t paragraph) {
        const MarksResult result =
            run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, false); });
        std::vector<std::size_t> starts;
        for (const auto& mark : *result.marks)
            if (mark.paragraph == paragraph) starts.push_back(mark.start);
        return starts;
    };
    EXPECT_EQ(marked(0), std::vector<std::size_t>{14}) << "only \"teh\", in English";
    EXPECT_GT(marked(1).size(), 1u) << "checked in German";
    texts::set_ui_language(texts::Language::English);
    EXPECT_EQ(marked(1), std::vector<std::size_t>{14}) << "checked again in English";
}

// A dictionary installed while the program runs is used at the next pass, and one removed is no
// longer: the marks of an English paragraph follow the German-only folder, then English, then German.
TEST_F(EditorSpelling, MarksAreCheckedAgainWhenADictionaryIsInstalledOrRemoved) {
    const std::filesystem::path system = shell::system_dictionary_folder;
    for (const char* file : {"en_US.dic", "en_US.aff", "de_DE.dic", "de_DE.aff"})
        if (!std::filesystem::exists(system / file)) GTEST_SKIP() << "no en_US or de_DE dictionary";
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "installed-dictionaries";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* file : {"de_DE.dic", "de_DE.aff"})
        std::filesystem::create_symlink(system / file, folder / file);
    // The folder's time as a later install leaves it, whatever the clock's steps.
    auto touched = std::filesystem::last_write_time(folder);
    const auto touch = [&] {
        touched += std::chrono::seconds(1);
        std::filesystem::last_write_time(folder, touched);
    };
    run([&](Editor& e, gui::Window&, EditorContext&) {
        e.spelling->checker =
            std::make_shared<shell::SystemSpellChecker>(folder, std::nullopt, std::string("de_DE"));
        e.spelling->dictionaries_version = e.spelling->checker->dictionaries_version();
    });
    auto state = framed_state({});
    layout::model::Para english = editor::testing::paragraph("The garden of teh house");
    layout::model::CharProps american;
    american.language = std::optional<std::string>("en-US");
    english.runs[0].props = american;
    auto& blocks = state.layout.stories.make_mut(0).make_mut().blocks;
    blocks.clear();
    blocks.push_back(english);
    open(std::move(state));
    const auto marked = [&] {
        const MarksResult result =
            run([](Editor& e, gui::Window&, EditorContext&) { return spelling_marks(e, false); });
        std::vector<std::size_t> starts;
        for (const auto& mark : *result.marks) starts.push_back(mark.start);
        return starts;
    };
    EXPECT_GT(marked().size(), 1u) << "checked in German, the only dictionary";
    for (const char* file : {"en_US.dic", "en_US.aff"})
        std::filesystem::create_symlink(system / file, folder / file);
    touch();
    EXPECT_EQ(marked(), std::vector<std::size_t>{14}) << "only \"teh\", in English once installed";
    for (const char* file : {"en_US.dic", "en_US.aff"}) std::filesystem::remove(folder / file);
    touch();
    EXPECT_GT(marked().size(), 1u) << "in German again once removed";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quirel_app::editor::spelling

#include <memory>
#include <string>

#include "quirel_app/editor/sheets/views/tests/tool_sheets_fixture.hpp"
#include "quirel_app/editor/spelling_cache.hpp"
#include "shell/system_spell_checker.hpp"

namespace quirel_app::editor::testing {
namespace {

// The installed English dictionary, the learned words in the fixture's folder.
struct SpellingSheet : ToolSheets {
    std::filesystem::path words = folder.path() / "words.txt";

    std::shared_ptr<shell::SpellChecker> fresh_checker() {
        return std::make_shared<shell::SystemSpellChecker>(
            shell::find_dictionaries(shell::system_dictionary_folder), words, "en");
    }
    void check(std::vector<std::string> paragraphs) {
        open(framed_state(std::move(paragraphs)));
        run([&](Editor& e, gui::Window&, EditorContext&) {
            e.spelling = std::make_shared<spelling::SpellingCache>();
            e.spelling->checker = fresh_checker();
        });
        act<quirel::CheckSpelling>(on_check_spelling);
        ASSERT_EQ(dialogs(), 1u);
    }
};

TEST_F(SpellingSheet, ACleanDocumentOpensDone) {
    check({"Hello there", "and some words too"});
    EXPECT_NE(texts(dialog_id()).find("No spelling mistakes found."), std::string::npos);
    EXPECT_FALSE(h.bounds("spelling-next"));
    EXPECT_TRUE(h.bounds("spelling-close"));
}

TEST_F(SpellingSheet, ASuggestionIsOneStepAndALearnedWordStaysLearned) {
    check({"Hello wrold here", "and some speling too"});
    EXPECT_EQ(texts("spelling-word"), "wrold");
    ASSERT_TRUE(h.bounds("spelling-suggestion-0"));
    const std::string first = texts("spelling-suggestion-0");
    const std::size_t before = steps();
    ASSERT_TRUE(click("spelling-suggestion-0"));
    EXPECT_EQ(paragraph_text(0), "Hello " + first + " here");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(editor.read(h.app).current()->history().steps.back().label.text(), "Spelling fix");
    EXPECT_EQ(texts("spelling-word"), "speling");

    ASSERT_TRUE(click("spelling-learn"));
    EXPECT_FALSE(h.bounds("spelling-word"));
    EXPECT_TRUE(fresh_checker()->check_word("speling", "en"));
}

}  // namespace
}  // namespace quirel_app::editor::testing

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/story_spelling.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/marks_cache.hpp"
#include "quirel_app/editor/spelling_cache.hpp"

namespace quirel_app::editor::spelling {

using Misspelling = layout::compose::MisspelledWord;

// The editor's spelling service, made over the shell's checker when first asked for.
SpellingCache& spelling_service(Editor& editor);

struct MarksResult {
    SharedMarks marks;
    bool complete = true;
};

// The marks of the current tab's layout, of the paragraphs on `pages` (in order) where given; `limited`
// sends at most 150 new words to the checker, and a result that ran out of budget is kept but computed
// again next time.
MarksResult spelling_marks(Editor& editor, bool limited,
                           std::optional<std::vector<std::uint64_t>> pages = std::nullopt);

// The document's misspelled words with their first suggestions; none without a current tab.
std::optional<std::vector<layout::compose::SpellingIssue>> spelling_words_for_ai(Editor& editor);

// The same in two halves, so that the long one (the suggestions take seconds in a book) runs off the
// main thread: what the check needs, taken on the main thread, and the check, on any thread.
struct AiSpellingJob {
    layout::model::Document document;
    std::shared_ptr<SpellingCache> cache;
    std::uint32_t language = 0;
};
std::optional<AiSpellingJob> ai_spelling_job(Editor& editor);
std::vector<layout::compose::SpellingIssue> ai_spelling_findings(const AiSpellingJob& job);

// Puts caret and selection on the word, brings the page of its story's first frame into view and
// makes the selection tool current.
void show_text_hit(Editor& editor, const Misspelling& hit, gui::Window& window, EditorContext& cx);

struct FoundMisspelling {
    Misspelling word;
    std::vector<std::string> suggestions;
};

// The next misspelled word after `start` (wrapping round), shown in the editor.
std::optional<FoundMisspelling> find_next_misspelling(Editor& editor,
                                                      std::optional<layout::compose::SpellingPosition> start,
                                                      gui::Window& window, EditorContext& cx);

enum class SpellingCommand : std::uint8_t { Ignore = 0, Learn = 1 };

// Ignore or Add to Dictionary: the checker takes the word, and every word is checked again.
void learn_or_ignore_word(Editor& editor, std::string_view word, SpellingCommand command, EditorContext& cx);

// Replaces the word with the suggestion as one "Spelling fix" step.
void replace_misspelling(Editor& editor, const Misspelling& location, std::string_view suggestion,
                         gui::Window& window, EditorContext& cx);

// The marked word under a context click and what the menu offers for it.
struct SpellingLookup {
    layout::model::Id story = 0;
    std::uint64_t paragraph = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string text;
    std::vector<std::string> suggestions;
};

// The mark holding the text position (both ends inclusive); none with spelling switched off. The
// position is the one the pointer's hit test found under the click.
std::optional<SpellingLookup> spelling_at_text_position(Editor& editor,
                                                        const layout::compose::SpellingPosition& at);
// The menu's suggestion in place of the marked word, one "Spelling fix" step.
void apply_spelling_suggestion(Editor& editor, const SpellingLookup& lookup, std::string_view suggestion,
                               gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::spelling

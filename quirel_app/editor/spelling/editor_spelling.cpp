#include "quirel_app/editor/spelling/editor_spelling.hpp"

#include <algorithm>

#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/find/text_hits.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "texts/catalogue.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::spelling {
namespace {

std::uint32_t interface_language() {
    return static_cast<std::uint32_t>(texts::current_language());
}

text_engine::WordChecker cached_check(SpellingCache& cache) {
    return [&cache](std::string_view word, std::string_view language) {
        return check_word_cached(cache, word, language);
    };
}

}  // namespace

SpellingCache& spelling_service(Editor& editor) {
    if (!editor.spelling) {
        editor.spelling = std::make_shared<SpellingCache>();
        editor.spelling->checker = shell::spell_checker();
        editor.spelling->dictionaries_version = editor.spelling->checker->dictionaries_version();
    }
    SpellingCache& cache = *editor.spelling;
    // A dictionary installed or removed changes the answers: every word is asked again.
    if (const std::uint64_t version = cache.checker->dictionaries_version();
        version != cache.dictionaries_version) {
        cache.dictionaries_version = version;
        clear_spelling_cache(cache);
        ++editor.spelling_generation;
        editor.spelling_marks.reset();
    }
    return cache;
}

MarksResult spelling_marks(Editor& editor, bool limited, std::optional<std::vector<std::uint64_t>> pages) {
    DocumentTab* tab = editor.current();
    if (!tab) return {std::make_shared<const std::vector<layout::compose::SpellingMark>>(), true};
    SpellingCache& cache = spelling_service(editor);
    const StepLayout& layout = current_layout(*tab);
    const MarksCache key{nullptr,
                         false,
                         tab->session.autosave.session_number,
                         layout.change_counter,
                         layout.template_key,
                         editor.spelling_generation,
                         interface_language(),
                         std::move(pages),
                         nullptr};
    if (const auto& cached = editor.spelling_marks;
        cached && cached->complete && cached->session_number == key.session_number &&
        cached->change_counter == key.change_counter && cached->template_key == key.template_key &&
        cached->generation == key.generation && cached->interface_language == key.interface_language &&
        cached->pages == key.pages) {
        return {cached->marks, true};
    }
    CheckBudget budget{cache};
    const text_engine::WordChecker check =
        limited ? text_engine::WordChecker([&budget](std::string_view word, std::string_view language) {
            return check_word_within_budget(budget, word, language);
        })
                : cached_check(cache);
    // Paragraphs a complete pass under the same answers checked are taken from it.
    std::shared_ptr<const layout::compose::SpellingMemo> earlier;
    if (editor.spelling_marks && editor.spelling_marks->generation == key.generation)
        earlier = editor.spelling_marks->memo;
    auto made = std::make_shared<layout::compose::SpellingMemo>();
    auto marks = std::make_shared<const std::vector<layout::compose::SpellingMark>>(
        layout::compose::story_spelling_marks(*layout.document, *layout.composition, check,
                                              interface_language(), earlier.get(), made.get(),
                                              key.pages ? &*key.pages : nullptr));
    const bool complete = !(limited && budget.exhausted);
    MarksCache stored = key;
    stored.marks = marks;
    stored.complete = complete;
    stored.memo = complete ? std::move(made) : std::move(earlier);
    editor.spelling_marks = std::move(stored);
    return {std::move(marks), complete};
}

std::optional<std::vector<layout::compose::SpellingIssue>> spelling_words_for_ai(Editor& editor) {
    auto job = ai_spelling_job(editor);
    if (!job) return std::nullopt;
    return ai_spelling_findings(*job);
}

std::optional<AiSpellingJob> ai_spelling_job(Editor& editor) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return std::nullopt;
    (void)spelling_service(editor);
    return AiSpellingJob{state->layout, editor.spelling, interface_language()};
}

std::vector<layout::compose::SpellingIssue> ai_spelling_findings(const AiSpellingJob& job) {
    SpellingCache& cache = *job.cache;
    return layout::compose::spelling_issues(
        job.document, cached_check(cache),
        [&cache](std::string_view word, std::string_view language) {
            return cache.checker->word_guesses(word, language);
        },
        job.language);
}

void show_text_hit(Editor& editor, const Misspelling& hit, gui::Window& window, EditorContext& cx) {
    find::show_story_range(editor, hit.story, hit.start, hit.end, window, cx);
}

std::optional<FoundMisspelling> find_next_misspelling(Editor& editor,
                                                      std::optional<layout::compose::SpellingPosition> start,
                                                      gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return std::nullopt;
    SpellingCache& cache = spelling_service(editor);
    std::optional<Misspelling> found = layout::compose::collect_misspellings(
        state->layout, cached_check(cache), start, interface_language());
    if (!found) return std::nullopt;
    show_text_hit(editor, *found, window, cx);
    std::vector<std::string> suggestions = cache.checker->word_guesses(found->word, found->language);
    return FoundMisspelling{std::move(*found), std::move(suggestions)};
}

void learn_or_ignore_word(Editor& editor, std::string_view word, SpellingCommand command, EditorContext& cx) {
    SpellingCache& cache = spelling_service(editor);
    if (command == SpellingCommand::Learn) {
        cache.checker->learn_word(word);
    } else {
        cache.checker->ignore_word(word);
    }
    clear_spelling_cache(cache);
    ++editor.spelling_generation;
    editor.spelling_marks.reset();
    cx.notify();
}

void replace_misspelling(Editor& editor, const Misspelling& location, std::string_view suggestion,
                         gui::Window& window, EditorContext& cx) {
    text::insert_text_labeled(editor, TextCaret{std::nullopt, location.story, location.start, location.end},
                              suggestion, window, cx);
}

std::optional<SpellingLookup> spelling_at_text_position(Editor& editor,
                                                        const layout::compose::SpellingPosition& at) {
    if (!editor.check_spelling) return std::nullopt;
    const MarksResult result = spelling_marks(editor, false);
    const auto mark = std::ranges::find_if(*result.marks, [&](const layout::compose::SpellingMark& m) {
        return m.story == at.story && m.paragraph == at.paragraph && m.start <= at.offset &&
               at.offset <= m.end;
    });
    if (mark == result.marks->end()) return std::nullopt;
    const doc_format::DocumentState* state = current_step_document(editor);
    const layout::model::Story* story =
        state ? layout::model::find_story(state->layout, mark->story) : nullptr;
    if (!story) return std::nullopt;
    SpellingLookup lookup{mark->story, mark->paragraph, mark->start, mark->end, {}, {}};
    lookup.text = layout::compose::story_range_text(story->blocks, {mark->paragraph, mark->start},
                                                    {mark->paragraph, mark->end});
    lookup.suggestions = spelling_service(editor).checker->word_guesses(lookup.text, mark->language);
    return lookup;
}

void apply_spelling_suggestion(Editor& editor, const SpellingLookup& lookup, std::string_view suggestion,
                               gui::Window& window, EditorContext& cx) {
    replace_misspelling(
        editor,
        {lookup.text, {}, lookup.story, {lookup.paragraph, lookup.start}, {lookup.paragraph, lookup.end}},
        suggestion, window, cx);
}

}  // namespace quirel_app::editor::spelling

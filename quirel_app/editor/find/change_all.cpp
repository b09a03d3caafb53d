#include "quirel_app/editor/find/change_all.hpp"

#include <chrono>
#include <utility>

#include "doc_format/limits.hpp"
#include "quirel_app/editor/find/change_all_caret.hpp"
#include "quirel_app/editor/story_change.hpp"

namespace quirel_app::editor::find {

std::optional<ChangeAllJob> take_change_all_job(Editor& editor, std::string_view find,
                                                std::string_view replacement,
                                                const layout::model::FindOptions& options) {
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!tab || !state) return std::nullopt;
    return ChangeAllJob{tab->serial(),     state->layout.stories,    doc_format::block_count(state->layout),
                        std::string(find), std::string(replacement), options,
                        tab->caret};
}

ChangeAllResult change_all_stories(const ChangeAllJob& job) {
    // The user waits for the whole change: no deadline, only the pattern's own limits.
    const auto measured =
        layout::model::measure_replacement(job.stories, job.find, job.replacement, job.options, {},
                                           std::chrono::steady_clock::time_point::max());
    if (!measured) return std::unexpected(ChangeAllFailure::pattern_not_valid);
    if (job.blocks + measured->new_paragraphs > doc_format::max_blocks ||
        measured->added_chars > most_added_chars)
        return std::unexpected(ChangeAllFailure::too_large);
    ChangedStories changed{job.stories, 0, std::nullopt};
    if (measured->matches == 0) return changed;
    const auto count = layout::model::replace_all(changed.stories, job.find, job.replacement, job.options);
    if (!count) return std::unexpected(ChangeAllFailure::pattern_not_valid);
    changed.count = *count;
    if (job.caret)
        changed.caret = caret_after_change_all(*job.caret, job.stories, changed.stories, job.find,
                                               job.replacement, job.options);
    return changed;
}

std::expected<std::uint64_t, ChangeAllFailure> commit_change_all(Editor& editor, const ChangeAllJob& job,
                                                                 ChangeAllResult changed, EditLabel label,
                                                                 gui::Window& window, EditorContext& cx) {
    if (!changed) return std::unexpected(changed.error());
    const DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!tab || !state || tab->serial() != job.serial || !same_stories(state->layout.stories, job.stories))
        return std::unexpected(ChangeAllFailure::document_changed);
    if (changed->count == 0) return 0;
    // Moved while the change was made, the caret is only kept within the text.
    std::optional<TextCaret> caret = tab->caret == job.caret ? std::move(changed->caret)
                                     : tab->caret            ? caret_within(*tab->caret, changed->stories)
                                                             : std::nullopt;
    // Taken away during the commit, so that Redo goes to where the change ends, as after any edit away
    // from the caret.
    editor.current()->caret.reset();
    story_text_edit(
        editor, window, cx, std::move(label),
        [&](doc_format::DocumentState& s) -> EditResult {
            s.layout.stories = std::move(changed->stories);
            return {};
        },
        job.caret);
    editor.current()->caret = std::move(caret);
    return changed->count;
}

}  // namespace quirel_app::editor::find

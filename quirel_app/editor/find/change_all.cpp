#include "quirel_app/editor/find/change_all.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "doc_format/limits.hpp"
#include "quirel_app/editor/find/story_slices.hpp"
#include "quirel_app/editor/story_change.hpp"

namespace quirel_app::editor::find {

std::optional<ChangeAllJob> take_change_all_job(Editor& editor, std::string_view find,
                                                std::string_view replacement,
                                                const layout::model::FindOptions& options) {
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!tab || !state) return std::nullopt;
    return ChangeAllJob{tab->serial(),
                        state->layout.stories,
                        doc_format::block_count(state->layout),
                        std::string(find),
                        std::string(replacement),
                        options,
                        std::exchange(tab->caret, std::nullopt),
                        nullptr};
}

namespace {

using layout::model::StoryList;

constexpr std::size_t blocks_per_slice = 256;

// Tells how far the change has got, `done` of `steps`; false when it is to stop.
bool going_on(const ChangeAllJob& job, std::size_t done, std::size_t steps) {
    if (!job.progress) return true;
    job.progress->per_mille.store(static_cast<std::uint32_t>(done * 1000 / std::max<std::size_t>(steps, 1)));
    return !job.progress->stop.load();
}

std::expected<layout::model::ReplacementSize, ChangeAllFailure> measure(
    const ChangeAllJob& job, const std::vector<StorySlice>& slices) {
    layout::model::ReplacementSize size;
    for (std::size_t i = 0; i < slices.size() && size.matches < layout::model::kMostMatches; ++i) {
        if (!going_on(job, i, 2 * slices.size())) return std::unexpected(ChangeAllFailure::stopped);
        const StorySlice& slice = slices[i];
        // The user waits for the whole change: no deadline, only the pattern's own limits.
        const auto part = layout::model::measure_replacement(
            sliced_story(*job.stories[slice.story], slice.first, slice.count), job.find, job.replacement,
            job.options, {}, std::chrono::steady_clock::time_point::max());
        if (!part) return std::unexpected(ChangeAllFailure::pattern_not_valid);
        size.matches += part->matches;
        size.new_paragraphs += part->new_paragraphs;
        size.added_chars += part->added_chars;
    }
    return size;
}

// Puts a slice's changed blocks in place of the `count` blocks from `first` it was made from.
void put_back(layout::model::BlockList& blocks, std::size_t first, std::size_t count,
              const layout::model::BlockList& changed) {
    const auto at = [&](std::size_t i) { return blocks.begin() + static_cast<std::ptrdiff_t>(i); };
    if (changed.size() == count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!(changed[i] == blocks[first + i])) blocks.make_mut(first + i) = changed[i];
        return;
    }
    blocks.erase(at(first), at(first + count));
    blocks.insert(at(first), changed.begin(), changed.end());
}

std::expected<std::uint64_t, ChangeAllFailure> replace(const ChangeAllJob& job,
                                                       const std::vector<StorySlice>& slices,
                                                       StoryList& stories) {
    std::vector<std::size_t> gained(stories.size(), 0);  // paragraphs, by story
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (!going_on(job, slices.size() + i, 2 * slices.size()))
            return std::unexpected(ChangeAllFailure::stopped);
        const StorySlice& slice = slices[i];
        StoryList piece = sliced_story(*job.stories[slice.story], slice.first, slice.count);
        const auto replaced = layout::model::replace_all(piece, job.find, job.replacement, job.options);
        if (!replaced) return std::unexpected(ChangeAllFailure::pattern_not_valid);
        if (*replaced == 0) continue;
        count += *replaced;
        const layout::model::BlockList& changed = piece[0]->blocks;
        put_back(stories.make_mut(slice.story).make_mut().blocks, slice.first + gained[slice.story],
                 slice.count, changed);
        gained[slice.story] += changed.size() - slice.count;
    }
    return count;
}

// Past the most matches a change makes, which ones are made is only known from the whole search.
std::expected<std::uint64_t, ChangeAllFailure> replace_at_once(const ChangeAllJob& job, StoryList& stories) {
    const auto replaced = layout::model::replace_all(stories, job.find, job.replacement, job.options);
    if (!replaced) return std::unexpected(ChangeAllFailure::pattern_not_valid);
    return *replaced;
}

}  // namespace

ChangeAllResult change_all_stories(const ChangeAllJob& job) {
    const std::vector<StorySlice> slices = story_slices(job.stories, blocks_per_slice);
    const auto measured = measure(job, slices);
    if (!measured) return std::unexpected(measured.error());
    if (job.blocks + measured->new_paragraphs > doc_format::max_blocks ||
        measured->added_chars > most_added_chars)
        return std::unexpected(ChangeAllFailure::too_large);
    ChangedStories changed{job.stories, 0};
    if (measured->matches == 0) return changed;
    const auto count = measured->matches < layout::model::kMostMatches
                           ? replace(job, slices, changed.stories)
                           : replace_at_once(job, changed.stories);
    if (!count) return std::unexpected(count.error());
    changed.count = *count;
    (void)going_on(job, 1, 1);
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
    // A caret put in while the change was made points into the text before it.
    editor.current()->caret.reset();
    story_text_edit(
        editor, window, cx, std::move(label),
        [&](doc_format::DocumentState& s) -> EditResult {
            s.layout.stories = std::move(changed->stories);
            return {};
        },
        job.caret);
    return changed->count;
}

}  // namespace quirel_app::editor::find

#include "quirel_app/editor/find/change_all_caret.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/find/story_slices.hpp"
#include "quirel_app/editor/story_offsets.hpp"

namespace quirel_app::editor::find {
namespace {

namespace model = layout::model;
using model::TextPos;

struct Change {
    std::string_view find;
    std::string_view replacement;
    const layout::model::FindOptions& options;
};

const model::Story* story_in(const model::StoryList& stories, layout::model::Id id) {
    for (const base::Cow<model::Story>& story : stories)
        if (story->id == id) return &*story;
    return nullptr;
}

TextPos clamped(const model::BlockList& blocks, TextPos pos) {
    return layout::compose::locate_story_offset(blocks, text::story_offset_of(blocks, pos));
}

std::size_t paragraphs_added(const model::StoryList& stories, const Change& change) {
    const auto measured =
        layout::model::measure_replacement(stories, change.find, change.replacement, change.options, {},
                                           std::chrono::steady_clock::time_point::max());
    return measured ? measured->new_paragraphs : 0;
}

TextPos moved(const model::Story& before, const model::Story& after, TextPos pos, const Change& change) {
    const model::Para* para = pos.paragraph < before.blocks.size()
                                  ? std::get_if<model::Para>(&before.blocks[pos.paragraph])
                                  : nullptr;
    if (!para) return clamped(after.blocks, pos);
    const std::size_t block =
        pos.paragraph + paragraphs_added(sliced_story(before, 0, pos.paragraph), change);
    const model::StoryList alone = sliced_story(before, pos.paragraph, 1);
    const auto matches = layout::model::find_matches(alone, change.find, change.options);
    if (!matches || matches->empty() || pos.offset <= matches->front().start)
        return clamped(after.blocks, {block, pos.offset});
    if (!change.options.pattern && change.replacement.find_first_of("\r\n") == std::string_view::npos) {
        std::size_t offset = pos.offset;
        for (const layout::model::TextMatch& match : *matches) {
            if (match.start >= pos.offset) break;
            const std::size_t start = offset - (pos.offset - match.start);
            if (match.end > pos.offset)
                return clamped(after.blocks, {block, start + change.replacement.size()});
            offset = offset - (match.end - match.start) + change.replacement.size();
        }
        return clamped(after.blocks, {block, offset});
    }
    // Filled replacements differ in length, but the text after the paragraph's last match is kept: the
    // place is counted back from the end of the paragraph's last piece.
    const std::size_t last = block + paragraphs_added(alone, change);
    const std::size_t kept =
        paragraph_text_length(*para) - std::max<std::size_t>(pos.offset, matches->back().end);
    const model::Para* piece =
        last < after.blocks.size() ? std::get_if<model::Para>(&after.blocks[last]) : nullptr;
    if (!piece) return clamped(after.blocks, {block, pos.offset});
    const std::size_t length = paragraph_text_length(*piece);
    return {last, length - std::min(kept, length)};
}

}  // namespace

std::optional<TextCaret> caret_after_change_all(const TextCaret& caret, const model::StoryList& before,
                                                const model::StoryList& after, std::string_view find,
                                                std::string_view replacement,
                                                const layout::model::FindOptions& options) {
    const model::Story* was = story_in(before, caret.story);
    const model::Story* is = story_in(after, caret.story);
    if (!is) return std::nullopt;
    if (!was) return caret_within(caret, after);
    const Change change{find, replacement, options};
    const TextPos anchor = moved(*was, *is, caret.anchor, change);
    const TextPos head = caret.head == caret.anchor ? anchor : moved(*was, *is, caret.head, change);
    return TextCaret{caret.frame, caret.story, anchor, head};
}

std::optional<TextCaret> caret_within(const TextCaret& caret, const model::StoryList& stories) {
    const model::Story* story = story_in(stories, caret.story);
    if (!story) return std::nullopt;
    return TextCaret{caret.frame, caret.story, clamped(story->blocks, caret.anchor),
                     clamped(story->blocks, caret.head)};
}

}  // namespace quirel_app::editor::find

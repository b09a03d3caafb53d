#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/window.hpp"
#include "layout/model/find_change.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"

// Change all in three halves, so that the replacing, seconds in a book, runs off the main thread: what
// it needs, taken in the editor; the replacing, on any thread; the commit, back in the editor.
namespace quirel_app::editor::find {

// Twice the text of a 3,300-page book: a change adding more is refused, as its composition alone would
// take gigabytes.
inline constexpr std::int64_t most_added_chars = 20'000'000;

enum class ChangeAllFailure : std::uint8_t { pattern_not_valid, too_large, document_changed, stopped };

// Shared by the thread making a change and the sheet waiting for it: how far the change has got, and
// whether the user asked it to stop.
struct ChangeAllProgress {
    std::atomic<std::uint32_t> per_mille{0};
    std::atomic<bool> stop{false};
};

struct ChangeAllJob {
    std::uint32_t serial = 0;  // of the tab in view
    layout::model::StoryList stories;
    std::size_t blocks = 0;  // of the whole document
    std::string find;
    std::string replacement;
    layout::model::FindOptions options;
    std::optional<TextCaret> caret;               // taken away, for Undo to put back
    std::shared_ptr<ChangeAllProgress> progress;  // none: neither told nor stopped
};

struct ChangedStories {
    layout::model::StoryList stories;
    std::uint64_t count = 0;
};
using ChangeAllResult = std::expected<ChangedStories, ChangeAllFailure>;

// Takes the caret away and copies what the change reads; none without a document in view.
std::optional<ChangeAllJob> take_change_all_job(Editor& editor, std::string_view find,
                                                std::string_view replacement,
                                                const layout::model::FindOptions& options);

// The stories with every match replaced; refused before anything is replaced when the result would
// pass the document's block limit or add more than most_added_chars. Searched, then replaced, a slice of
// blocks at a time: between slices the progress is told, and a stop asked for ends it with nothing
// replaced.
ChangeAllResult change_all_stories(const ChangeAllJob& job);

// Commits the changed stories as one step labelled `label` while the tab in view still holds the stories
// the job was taken from; no step when nothing matched. The count replaced.
std::expected<std::uint64_t, ChangeAllFailure> commit_change_all(Editor& editor, const ChangeAllJob& job,
                                                                 ChangeAllResult changed, EditLabel label,
                                                                 gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::find

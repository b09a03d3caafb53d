#pragma once

#include <optional>

#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"

namespace quirel_app::editor {

// Where an edit changed the text of a story: from `start` in its paragraphs before the edit to `end` in
// its paragraphs after it.
struct StoryChange {
    layout::model::Id story = 0;
    layout::model::TextPos start;
    layout::model::TextPos end;
};

// The change to the one story whose paragraphs differ between the lists. None when no story or more than
// one changed, when a story came or went, or when the change reaches a table: no caret stands there.
std::optional<StoryChange> changed_story_text(const layout::model::StoryList& before,
                                              const layout::model::StoryList& after);

// Whether the lists hold the same shared stories: nothing was edited from one to the other.
bool same_stories(const layout::model::StoryList& a, const layout::model::StoryList& b);

}  // namespace quirel_app::editor

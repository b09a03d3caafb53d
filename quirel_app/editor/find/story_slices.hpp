#pragma once

#include <cstddef>
#include <vector>

#include "layout/model/story.hpp"

// A story's paragraphs are searched and replaced each on its own, so a search or a change made a slice
// of blocks at a time is the one made at once.
namespace quirel_app::editor::find {

// `count` blocks from `first` of story `story` in the list.
struct StorySlice {
    std::size_t story = 0;
    std::size_t first = 0;
    std::size_t count = 0;
};

// The stories' blocks in slices of at most `blocks` each, in document order.
std::vector<StorySlice> story_slices(const layout::model::StoryList& stories, std::size_t blocks);

// Blocks `first` to `first + count` of the story as a story of their own, sharing the chunks they
// do not begin or end in.
layout::model::StoryList sliced_story(const layout::model::Story& story, std::size_t first,
                                      std::size_t count);

}  // namespace quirel_app::editor::find

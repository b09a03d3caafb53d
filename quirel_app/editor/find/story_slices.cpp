#include "quirel_app/editor/find/story_slices.hpp"

#include <algorithm>
#include <utility>

namespace quirel_app::editor::find {

std::vector<StorySlice> story_slices(const layout::model::StoryList& stories, std::size_t blocks) {
    std::vector<StorySlice> slices;
    for (std::size_t s = 0; s < stories.size(); ++s) {
        const std::size_t size = stories[s]->blocks.size();
        for (std::size_t first = 0; first < size; first += blocks)
            slices.push_back({s, first, std::min(blocks, size - first)});
    }
    return slices;
}

layout::model::StoryList sliced_story(const layout::model::Story& story, std::size_t first,
                                      std::size_t count) {
    layout::model::Story piece;
    piece.id = story.id;
    piece.blocks = story.blocks;
    const auto at = [&](std::size_t i) { return piece.blocks.begin() + static_cast<std::ptrdiff_t>(i); };
    piece.blocks.erase(at(std::min(first + count, piece.blocks.size())), piece.blocks.end());
    piece.blocks.erase(piece.blocks.begin(), at(std::min(first, piece.blocks.size())));
    layout::model::StoryList stories;
    stories.push_back(base::Cow<layout::model::Story>(std::move(piece)));
    return stories;
}

}  // namespace quirel_app::editor::find

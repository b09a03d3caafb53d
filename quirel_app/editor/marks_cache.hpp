#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "layout/compose/story_spelling.hpp"
#include "layout/model/ids.hpp"

namespace quirel_app::editor::spelling {

using SharedMarks = std::shared_ptr<const std::vector<layout::compose::SpellingMark>>;

// The marks of the layout in view and what they were computed for.
struct MarksCache {
    SharedMarks marks;
    bool complete = false;
    std::int32_t session_number = 0;
    std::uint64_t change_counter = 0;
    std::optional<layout::model::Id> template_key;
    std::uint64_t generation = 0;
    std::uint32_t interface_language = 0;             // the language of paragraphs that name none
    std::optional<std::vector<std::uint64_t>> pages;  // the pages marked, when not all
    // What a complete pass found, for the next pass under the same generation.
    std::shared_ptr<const layout::compose::SpellingMemo> memo = nullptr;
};

}  // namespace quirel_app::editor::spelling

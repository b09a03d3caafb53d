#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "layout/compose/story_spelling.hpp"
#include "layout/model/document.hpp"

// The JSON lists of the read tools' replies; keys keep the order they are inserted in.
namespace quirel_app::ai {

inline constexpr std::size_t most_story_blocks = 20000;
inline constexpr std::size_t most_stories = 2000;
inline constexpr std::size_t beginning_chars = 300;
inline constexpr std::size_t most_story_text_chars = 200000;

// The first `count` characters (Unicode scalar values) of the text, or all of it.
std::string_view first_chars(std::string_view text, std::size_t count);

// One object a block from `start`, at most `most`: {"index", "style", "text"} or {"index", "table"}.
base::json::Value story_blocks_json(const layout::model::BlockList& blocks, std::size_t start = 0,
                                    std::size_t most = most_story_blocks);

// One object a story, at most `most`: {"id", "frames", "words", "fits", "beginning"}.
base::json::Value stories_json(const layout::model::StoryList& stories,
                               std::span<const layout::model::Id> overset, std::size_t most = most_stories);

// {"id", "name"} a style, names as the user sees them.
base::json::Value paragraph_styles_json(const layout::model::Styles& styles);
base::json::Value character_styles_json(const layout::model::Styles& styles);

// {"story", "paragraph", "word", "suggestions"} a finding, in the order found.
base::json::Value spelling_findings_json(const std::vector<layout::compose::SpellingIssue>& findings);

// 0 to count - 1.
std::vector<std::uint64_t> all_page_indices(std::size_t count);

}  // namespace quirel_app::ai

#pragma once

#include <optional>
#include <string_view>

#include "layout/model/find_change.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/document_tab.hpp"

namespace quirel_app::editor::find {

// Where a caret stands after every match was replaced, `before` being the stories it stood in and
// `after` the stories replaced: on the same text, moved by the paragraphs and characters the
// replacements before it added; a position inside a replaced match goes to the end of its replacement.
// None when its story is gone.
std::optional<TextCaret> caret_after_change_all(const TextCaret& caret,
                                                const layout::model::StoryList& before,
                                                const layout::model::StoryList& after, std::string_view find,
                                                std::string_view replacement,
                                                const layout::model::FindOptions& options);

// The caret with both ends moved to the nearest place its story still holds. None when the story is gone.
std::optional<TextCaret> caret_within(const TextCaret& caret, const layout::model::StoryList& stories);

}  // namespace quirel_app::editor::find

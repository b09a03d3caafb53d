#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layout/model/text_props.hpp"

namespace layout::epub {

// The id an anchor of that name has in the book: "anchor-" and the name's bytes in hex, so that any name
// gives an id of its own that XML allows.
std::string epub_anchor_id(std::string_view name);

// ` lang="…" xml:lang="…"` for text in `language` inside text in `around` (the book's language, or the
// paragraph's); nothing when they are the same or the text names none.
std::string epub_language_attributes(const std::optional<std::string>& language, std::string_view around);

// ` dir="rtl"` or ` dir="ltr"` for a paragraph set one way; nothing for one that goes by its text.
std::string_view epub_direction_attribute(layout::model::Direction direction);

}  // namespace layout::epub

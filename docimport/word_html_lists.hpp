#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docimport/html_styles.hpp"

namespace docimport {

// Word saves a list item as a paragraph styled "mso-list: l0 level2 lfo1" whose label stands in a span
// styled "mso-list: Ignore", shown by browsers as plain text.

// The list level (0 for "level1") of a paragraph Word saved as a list item; none for another.
std::optional<std::uint8_t> word_list_level(HtmlAttributes attributes);

// Whether the element holds the label of a Word list item.
bool holds_word_list_label(HtmlAttributes attributes);

// The marker of a label's text: its number as written, or a bullet for the symbol-font characters Word
// writes for its bullets; none for a label of no text.
std::optional<std::string> word_list_marker(std::string_view label);

}  // namespace docimport

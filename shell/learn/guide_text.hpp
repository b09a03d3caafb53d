#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/element.hpp"
#include "ui/palette.hpp"

namespace shell::learn {

// A stretch of a guide text with one look: emphasis is semibold, a key label medium on the chip.
struct RichPiece {
    std::string text;
    float weight = 400;
    bool chip = false;
    friend bool operator==(const RichPiece&, const RichPiece&) = default;
};

// The display text of a guide text in pieces, in order; text outside runs keeps weight 400.
std::vector<RichPiece> guide_rich_text(std::string_view text);

// The pieces as wrapping words, in the text style of the element that holds them.
gui::AnyElement rich_text_element(const std::vector<RichPiece>& pieces, const ui::UiPalette& palette);

}  // namespace shell::learn

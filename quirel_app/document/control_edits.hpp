#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "layout/model/item.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_props.hpp"

namespace quirel_app::document {

// The inspector's table buttons: one cell's paragraphs.
void set_cell_alignment(layout::model::Cell& cell, layout::model::Align align);
// Gives the weight set: 700 for bold, else 400. Runs without a font of their own get "Arial".
std::uint16_t set_cell_bold(layout::model::Cell& cell, bool bold);

// The object section's fade rows: the setter writes one field of the item's fade (a new one when it
// has none), which is then stored back.
using FadeSetter = std::function<void(layout::model::Fade&, double)>;
void apply_fade_setter(layout::model::Item& item, const FadeSetter& setter, double value);

// The setters of the fade rows: percent for start and end, degrees for the angle.
void set_fade_start(layout::model::Fade& fade, double percent);
void set_fade_end(layout::model::Fade& fade, double percent);
void set_fade_angle(layout::model::Fade& fade, double degrees);

// The paragraph extras sheet's three lines: 0 the rule above, 1 the rule below, 2 the border.
using ExtrasEntries = std::array<std::optional<layout::model::ParaRule>, 3>;

// Each writes one value into its entry, made with the defaults when absent; an index past the three
// changes nothing.
void set_extras_on(ExtrasEntries& entries, std::size_t index, bool on);
void set_extras_weight(ExtrasEntries& entries, std::size_t index, double weight);
void set_extras_offset(ExtrasEntries& entries, std::size_t index, double offset);

}  // namespace quirel_app::document

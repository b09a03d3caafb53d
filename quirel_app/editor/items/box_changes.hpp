#pragma once

#include <cstdint>

#include "quirel_app/editor/items/item_changes.hpp"

// The soft-edge and fade controls' changes, run through boxed_item_change.
namespace quirel_app::editor::items {

inline constexpr double kSoftEdgeWhenSwitchedOn = 6.0;
inline constexpr double kMostSoftEdge = 500.0;

ItemChange soft_edge_switch_change(bool on);
// Points, kept in 0..500.
ItemChange soft_edge_width_change(double width);
// Switching on keeps a fade whose end lies after its start, else starts afresh at 0 to 1.
ItemChange fade_switch_change(bool on);

enum class FadeField : std::uint8_t { Start, End, Angle };
// Start and end in percent, the angle in degrees; an item without a fade first gets one that is on.
ItemChange fade_field_change(FadeField field, double value);

// Degrees into 0 ≤ a < 360.
double wrap_degrees(double degrees);

}  // namespace quirel_app::editor::items

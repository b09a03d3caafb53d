#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "doc_format/saved_gradient.hpp"
#include "gui/app.hpp"
#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "layout/model/color.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"

namespace quirel_app::editor::widgets {

// One chip of a colour row: the colour it gives and what the screen shows of it (none: the slash).
struct ColourChoice {
    layout::model::ColorRef colour;
    std::optional<gui::Rgba> screen;
};

using ColourAction = std::function<void(const layout::model::ColorRef&, gui::Window&, gui::App&)>;

// The same form of reference with equal contents: swatches by id, colours as the model compares them.
bool same_colour_ref(const layout::model::ColorRef& a, const layout::model::ColorRef& b);

// The paragraph-extras slots: the rules above and below, and the border.
enum class ExtrasSlot : std::uint8_t { above = 0, below = 1, border = 2 };

// "extras-{above,below,border}-colour-{position}": selected when the slot's colour is the chip's.
gui::AnyElement extras_colour_row(const ColourChoice& choice, std::size_t position, ExtrasSlot slot,
                                  const std::optional<layout::model::ColorRef>& current, ColourAction on_pick,
                                  gui::App& app);
// "extras-shading-colour-{position}", for the paragraph's shading.
gui::AnyElement para_extras_colour_row(const ColourChoice& choice, std::size_t position,
                                       const std::optional<layout::model::ColorRef>& current,
                                       ColourAction on_pick, gui::App& app);

// A picked colour for a rule or the border; a slot without one gets one first: weight 1 pt, offset
// 2 pt (4 pt for the border), switched off.
void pick_extras_colour(std::optional<layout::model::ParaRule>& rule, ExtrasSlot slot,
                        const layout::model::ColorRef& colour);

// Two gradients of the same kind and angle with equal stops; never for a NaN angle.
bool same_gradient(const layout::model::Paint& a, const layout::model::Paint& b);

// "gradient-saved-{position}": the gradient's name on a kit button, selected when it is the
// selection's fill. An Alt-click removes it; any other click fills with it.
gui::AnyElement saved_gradient_row(const doc_format::Saved& gradient, std::size_t position,
                                   const std::optional<layout::model::Paint>& current_fill, RowAction on_fill,
                                   RowAction on_remove, gui::App& app);

}  // namespace quirel_app::editor::widgets

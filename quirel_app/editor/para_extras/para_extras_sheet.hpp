#pragma once

#include <array>
#include <optional>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "layout/model/color.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::para_extras {

inline constexpr float sheet_width = sheet_widths::para_extras;
inline constexpr std::size_t palette_size = 24;

// A colour offered by the sheet, with its screen colour's hue, saturation and lightness (0 to 1).
struct PaletteColour {
    layout::model::ColorRef colour;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
};

// The paragraph extras window of the paragraph at the caret, as it opens.
struct ParaExtrasSheet {
    std::vector<PaletteColour> palette;
    std::optional<layout::model::ParaRule> rule_above;
    std::optional<layout::model::ParaRule> rule_below;
    std::optional<layout::model::ParaRule> border;
    std::optional<layout::model::ColorRef> shading;
    std::uint8_t drop_lines = 0;
    std::uint8_t drop_letters = 0;
    // The weights of the line above, the line below and the border.
    std::array<gui::Entity<gui_kit::InputState>, 3> weight_inputs;
    gui::WeakEntity<Editor> editor;

    // Filled once by the sheet's view; until then the sheet draws nothing.
    using Render = gui::AnyElement (*)(ParaExtrasSheet&, gui::Window&, gui::Context<ParaExtrasSheet>&);
    static inline Render draw = nullptr;
    gui::AnyElement render(gui::Window& window, gui::Context<ParaExtrasSheet>& cx);
};

// Process black, then the book's swatches in order, at most 24 in all.
std::vector<PaletteColour> extras_palette(const layout::model::SwatchBook& book);

// Opens the window for the paragraph at the caret, or the start of the selected frame's story.
void open_para_extras(Editor& editor, gui::Window& window, EditorContext& cx);

// The paragraph section's "Paragraph Extras…" button.
void open_paragraph_extras(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::para_extras

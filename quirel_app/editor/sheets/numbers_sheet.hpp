#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::sheets {

inline constexpr float numbers_sheet_width = sheet_widths::numbers;

struct NumberField {
    std::string label;
    double value = 0.0;
    std::optional<std::string> unit;
    std::uint16_t decimals = 0;
};

// A sheet of numeric fields whose apply hands their values, in field order, to `on_apply`.
struct NumbersSheet {
    std::string title;
    std::optional<std::string> description;
    std::vector<NumberField> fields;
    std::string apply_label;
    std::function<void(std::span<const double> values, gui::Window&, gui::App&)> on_apply;

    // Filled once by the sheet's view; until then the sheet draws nothing.
    using Render = gui::AnyElement (*)(NumbersSheet&, gui::Window&, gui::Context<NumbersSheet>&);
    static inline Render draw = nullptr;
    gui::AnyElement render(gui::Window& window, gui::Context<NumbersSheet>& cx);
};

// Hands the sheet, 420 wide, to the editor's sheet-dialog slot.
void open_numbers_sheet(Editor& editor, NumbersSheet sheet, gui::Window& window, EditorContext& cx);

// An apply that runs `f` on the editor once the sheet's event is over; nothing when the window or the
// editor has gone by then.
std::function<void(std::span<const double>, gui::Window&, gui::App&)> deferred_apply(
    Editor& editor, EditorContext& cx,
    std::function<void(Editor&, std::span<const double>, gui::Window&, EditorContext&)> f);

}  // namespace quirel_app::editor::sheets

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/text_input.hpp"
#include "layout/model/styles.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::auto_styles {

inline constexpr float sheet_width = sheet_widths::auto_styles;

// The automatic styles sheet of one paragraph style, as it opens.
struct AutoStylesSheet {
    std::string style;
    std::string style_name;
    std::vector<std::pair<std::string, std::string>> character_styles;  // id and shown name
    std::optional<std::string> nested_style;
    std::uint16_t nested_count = 0;
    layout::model::NestedUntil nested_until = layout::model::NestedUntil::Words;
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> rules_input;

    // Filled once by the sheet's view; until then the sheet draws nothing.
    using Render = gui::AnyElement (*)(AutoStylesSheet&, gui::Window&, gui::Context<AutoStylesSheet>&);
    static inline Render draw = nullptr;
    gui::AnyElement render(gui::Window& window, gui::Context<AutoStylesSheet>& cx);

    // The rules input as the sheet shows it: growing from 3 to 10 rows.
    gui_kit::TextInput rules_field() const;
};

// One line a rule: the pattern, " => " and the character style's shown name (its id when it has none),
// joined by line feeds.
std::string rule_lines(const std::vector<layout::model::GrepRule>& rules,
                       const std::vector<std::pair<std::string, std::string>>& character_styles);

// Opens the sheet for the paragraph style at the caret, or tells why it cannot.
void open_auto_styles(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::auto_styles

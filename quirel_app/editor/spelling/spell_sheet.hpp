#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_draw.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"

namespace quirel_app::editor::spelling {

// The spelling sheet's state: the word on display with its suggestions.
struct SpellSheet {
    std::vector<std::string> suggestions;
    std::optional<Misspelling> current;
    gui::WeakEntity<Editor> editor;

    gui::AnyElement render(gui::Window& window, gui::Context<SpellSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

using SpellSheetContext = gui::Context<SpellSheet>;

// Next: the next misspelled word after the current one; coming round to the same word clears the sheet.
void spelling_next(SpellSheet& sheet, gui::Window& window, SpellSheetContext& cx);
// Ignore or Learn the current word, then Next.
void spelling_command(SpellSheet& sheet, SpellingCommand command, gui::Window& window, SpellSheetContext& cx);
// Replace: the suggestion in place of the current word, then Next from behind it.
void replace_from_sheet(SpellSheet& sheet, std::string_view suggestion, gui::Window& window,
                        SpellSheetContext& cx);

}  // namespace quirel_app::editor::spelling

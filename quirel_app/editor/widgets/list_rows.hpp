#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace quirel_app::editor::widgets {

// What a row's click hands to the sheet or editor: the row's key (its position or step number).
// A handler whose row no longer exists when the click arrives does nothing.
using RowAction = std::function<void(std::size_t, gui::Window&, gui::App&)>;

// A click listener handing `key` to `action`.
std::function<void(const gui::ClickEvent&, gui::Window&, gui::App&)> row_click(RowAction action,
                                                                               std::size_t key);

// One step of the undo history; done when it is at or before the history cursor.
struct HistoryStep {
    std::string label;
    std::size_t step = 0;
    bool done = true;
};

// "history-step-{step}": the step's label, muted and italic once undone.
gui::AnyElement history_step_row(const HistoryStep& step, RowAction on_jump, gui::App& app);

// The book's handlers, each given the document's position.
struct BookRowActions {
    RowAction move_up;
    RowAction move_down;
    RowAction remove;
};

// One document of a book of `count`: its number, its file name without the extension and the
// up, down and remove buttons; the first row cannot move up nor the last down.
gui::AnyElement book_file_row(const std::filesystem::path& path, std::size_t position, std::size_t count,
                              BookRowActions actions, gui::App& app);

// "lib-item-{position}": a click places the item, one on its remove button only removes it.
gui::AnyElement library_item_row(std::string_view name, std::size_t position, RowAction on_place,
                                 RowAction on_remove, gui::App& app);

// "xref-target-{position}": one target of the cross-reference sheet, tinted when selected.
gui::AnyElement xref_target_row(std::string_view text, std::size_t position,
                                std::optional<std::size_t> selected, RowAction on_select, gui::App& app);

// One command of the palette as the search ranked it.
struct PaletteCommand {
    std::string title;         // localized
    std::string search_terms;  // the English title, then the aliases
    std::string keystroke;     // in the binding notation ("secondary-shift-s"); empty when none
};

// "palette-row-{position}": the best match (position 0) is highlighted.
gui::AnyElement palette_row(const PaletteCommand& command, std::size_t position, RowAction on_run,
                            gui::App& app);

}  // namespace quirel_app::editor::widgets

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc_format/document_state.hpp"
#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/button.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

// What every sheet draws around its own rows, and how it confirms.
namespace quirel_app::editor::sheets {

using SheetClick = std::function<void(gui::Window&, gui::App&)>;
// The edit a confirm hands to the editor; it runs after the sheet has closed.
using SheetStep = std::function<void(Editor&, gui::Window&, EditorContext&)>;

// The title at 18 px, weight 600.
gui::AnyElement sheet_title(std::string title, gui::App& app);

// The bar under the rows: "Cancel" ("sheet-cancel", closes the sheet), then the confirming button
// ("sheet-ok") with the sheet's label.
gui::AnyElement sheet_buttons(std::string ok_label, SheetClick on_ok, gui::App& app);
// A sheet that only informs: one primary button that closes it.
gui::AnyElement sheet_close_button(std::string id, std::string label, gui::App& app);

// A line or two of explanation under a sheet's title or beside its rows, in the muted text colour.
gui::Div sheet_note(std::string text, gui::App& app);

// A labelled button `id` showing `caption` that opens the menu `items` builds when it opens.
gui::AnyElement sheet_menu_row(std::string label, std::string id, std::string caption,
                               std::function<std::vector<gui_kit::MenuItem>(gui::Window&, gui::App&)> items,
                               gui::App& app);

// The column every sheet renders: its title, its rows, then the button bar, 12 px apart.
gui::AnyElement sheet_frame(std::string title, std::vector<gui::AnyElement> rows, gui::AnyElement buttons,
                            gui::App& app);
// The same column across the sheet's whole width, for a sheet of short lines: it would shrink to its
// title or its buttons, and its fields would be typed in a few words' width.
gui::AnyElement wide_sheet_frame(std::string title, std::vector<gui::AnyElement> rows,
                                 gui::AnyElement buttons, gui::App& app);

// A length of a sheet, stored in points and shown in the sheet's unit with the unit's decimals and
// suffix. A committed number is read in the unit the field was drawn with, turned into points and
// kept within [low, high]; `store` gets the points.
struct LengthRange {
    double low = 0;
    double high = 0;
};
using LengthStore = std::function<void(double points, gui::Window&, gui::App&)>;
// The field alone, for a change handler that converts the typed number itself.
widgets::NumField length_shown(std::string id, double points, doc_format::Units units,
                               widgets::NumChange on_change);
widgets::NumField length_field(std::string id, double points, doc_format::Units units, LengthRange range,
                               LengthStore store);
gui::AnyElement length_row(std::string label, std::string id, double points, doc_format::Units units,
                           LengthRange range, LengthStore store, gui::App& app);
// The points a number typed in `units` stores.
double length_from_field(double typed, doc_format::Units units, LengthRange range);

// The confirm of a sheet that is read when clicked: `prepare(sheet, app)` reads the live sheet and gives
// the step to run, or nothing when there is nothing to do. The dialog closes either way; the step then
// runs on the sheet's editor after the event, in this window, and is dropped when the window or the
// editor has gone. A sheet already gone only closes. `S` has the `editor` link of every sheet.
template <typename S, typename Prepare>
SheetClick confirm_sheet(gui::WeakEntity<S> sheet, Prepare prepare) {
    return [sheet = std::move(sheet), prepare = std::move(prepare)](gui::Window& window, gui::App& app) {
        std::optional<SheetStep> step;
        gui::WeakEntity<Editor> editor;
        if (auto entity = sheet.upgrade()) {
            const S& s = entity->read(app);
            editor = s.editor;
            step = prepare(s, app);
        }
        close_sheet_dialog(window, app);
        if (step && *step)
            sheet_controls::defer_on_editor(std::move(editor), window.id(), app, std::move(*step));
    };
}

// The confirm of a sheet whose values were copied when it was drawn: closes, then runs `step`.
inline SheetClick confirm_values(gui::WeakEntity<Editor> editor, SheetStep step) {
    return sheet_controls::close_sheet_then(std::move(editor), std::move(step));
}

}  // namespace quirel_app::editor::sheets

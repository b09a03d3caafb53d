#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"

namespace quirel_app::editor::tabs {

// The tab stops of the paragraph at the caret, edited in the sheet only until "Done".
struct TabsSheet {
    // In the order they were made; sorted only when handed over.
    sheet_controls::TabsSheetFields fields;
    gui::WeakEntity<Editor> editor;
    gui::WindowId editor_window{};

    gui::AnyElement render(gui::Window& window, gui::Context<TabsSheet>& cx);
};

// What "Done" hands over: positions made finite and kept within 0 to 2000 pt, sorted, a stop closer
// than 0.01 pt to the one kept before it dropped, at most 32.
std::vector<layout::model::TabStop> normalized_tab_stops(std::vector<layout::model::TabStop> stops);

// Opens the sheet on the tab stops of the paragraph at the caret, or of the selected text frame's story;
// without either only a toast.
void open_tabs_sheet_window(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::tabs

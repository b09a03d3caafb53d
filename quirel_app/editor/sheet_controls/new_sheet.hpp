#pragma once

#include <cstdint>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"

namespace quirel_app::editor::sheets {

struct NewSheet;
gui::AnyElement new_sheet_render(NewSheet& sheet, gui::Window& window, gui::Context<NewSheet>& cx);

// The page setup of a document still to be made (mode 0), or of the open document (mode 1, when the
// fields edit its setup).
struct NewSheet {
    gui::WeakEntity<Editor> editor;
    sheet_controls::NewSheetFields fields;

    std::uint8_t mode() const { return fields.edits_setup ? 1 : 0; }
    gui::AnyElement render(gui::Window& window, gui::Context<NewSheet>& cx) {
        return new_sheet_render(*this, window, cx);
    }
};

}  // namespace quirel_app::editor::sheets

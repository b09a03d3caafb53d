#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "layout/model/library_listing.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_draw.hpp"

namespace quirel_app::editor::library {

// What the library sheet shows: the items in display order, and whether a listing has arrived yet.
struct LibrarySheet {
    std::vector<layout::model::LibraryEntry> listing;
    gui::WeakEntity<Editor> editor;  // where the items are placed
    bool loaded = false;

    gui::AnyElement render(gui::Window& window, gui::Context<LibrarySheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

// Lists the library folder in the background and hands the listing to the sheet, which is redrawn; a
// sheet gone by then drops it. Overlapping calls each replace the listing as they finish.
void load_library(gui::App& app, gui::WeakEntity<LibrarySheet> sheet);

}  // namespace quirel_app::editor::library

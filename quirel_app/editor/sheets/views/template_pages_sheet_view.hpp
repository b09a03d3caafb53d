#pragma once

#include <cstdint>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/template_controls.hpp"

namespace quirel_app::editor::sheets {

// Mode 0 gives a range of pages a template; mode 1 inserts pages after a page. Nothing reaches the
// document before OK.
struct TemplatePagesSheet {
    gui::WeakEntity<Editor> editor;
    sheet_controls::TemplatePagesSheetFields fields;  // mode 1: how many, after which page
    std::uint64_t page_count = 0;
    std::uint8_t mode = 0;

    gui::AnyElement render(gui::Window& window, gui::Context<TemplatePagesSheet>& cx);
};

// The sheet as it opens for the current document: `first` and `second` are page numbers counted from
// 1 (mode 1: how many pages, and the page they go after).
TemplatePagesSheet template_pages_sheet(const Editor& editor, gui::WeakEntity<Editor> handle,
                                        std::uint8_t mode, std::uint64_t first, std::uint64_t second);
// Shows it, 420 wide.
void open_template_pages_window(Editor& editor, std::uint8_t mode, std::uint64_t first, std::uint64_t second,
                                gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets

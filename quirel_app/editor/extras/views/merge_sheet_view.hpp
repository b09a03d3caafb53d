#pragma once

#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/extras/merge_sheet.hpp"

namespace quirel_app::editor::sheets {

// The data merge sheet as an entity, drawn by its view; its fields as the opener filled them.
struct MergeSheetView {
    extras::MergeSheet sheet;
    gui::AnyElement render(gui::Window& window, gui::Context<MergeSheetView>& cx);
};
// The header's fields: each cell trimmed, empty ones left out.
std::vector<std::string> merge_sheet_fields(const extras::MergeSheet& sheet);
void open_merge_sheet(Editor& editor, extras::MergeSheet sheet, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets

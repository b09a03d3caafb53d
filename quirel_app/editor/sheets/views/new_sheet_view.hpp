#pragma once

#include "quirel_app/editor/guides/start_entries.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"
#include "quirel_app/editor/sheet_controls/new_sheet.hpp"

namespace quirel_app::editor::sheets {

// A preset's page settings go into the sheet; the unit stays, and in setup mode the page count too.
void apply_page_preset(sheet_controls::NewSheetFields& fields, const DocumentPreset& preset);

}  // namespace quirel_app::editor::sheets

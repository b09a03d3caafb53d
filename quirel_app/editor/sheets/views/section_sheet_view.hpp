#pragma once

#include <string_view>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"

namespace quirel_app::editor::sheets {

// What "Apply" hands over for the typed prefix and marker.
PageNumbering section_sheet_request(const SectionSheet& sheet, std::string_view prefix,
                                    std::string_view marker);

gui::AnyElement section_sheet_render(SectionSheet& sheet, gui::Window& window,
                                     gui::Context<SectionSheet>& cx);

}  // namespace quirel_app::editor::sheets

#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"
#include "quirel_app/editor/printing/print_slot.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

// Where the print copy goes, and the ink plates the ink sheet offers.

namespace quirel_app::editor {

inline constexpr std::size_t most_spot_plates = 32;
inline constexpr float ink_sheet_width = sheet_widths::ink_plates;

// The print copy goes to the print sheet once the print service and the one print slot allow it.
void hand_print_copy(Editor& editor, tasks::PrintCopyResult copy, gui::Window& window, EditorContext& cx);

// All inks, the four process inks, then the document's spot inks in byte order, each once, at most 32.
std::vector<ink_plates::LabelledPlate> ink_plate_list(const layout::model::Document& document);

}  // namespace quirel_app::editor

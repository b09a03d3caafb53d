#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/export/export_task.hpp"
#include "quirel_app/editor/extras/package_job.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"
#include "quirel_app/editor/printing/print_slot.hpp"
#include "quirel_app/editor/sheet_draw.hpp"

// What the print, export and package commands hand their results to, and the ink plates they offer.

namespace quirel_app::editor::printing {

inline constexpr float print_sheet_width = 460;

// The print sheet: the copy and the destinations it may go to.
struct PrintSheet {
    PrintSheetContent content;

    gui::AnyElement render(gui::Window& window, gui::Context<PrintSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

}  // namespace quirel_app::editor::printing

namespace quirel_app::editor {

inline constexpr std::size_t most_spot_plates = 32;
inline constexpr float ink_sheet_width = 560;

// "Exported “{name}”.", the failure's reason, or the missing CMYK profile, as a toast.
void report_export(Editor& editor, ExportOutcome outcome, ExportKind kind, OptionalPendingCall call,
                   gui::Window& window, EditorContext& cx);

// What went into the package, or why it could not be written.
void report_package(Editor& editor, extras::PackageOutcome outcome, std::filesystem::path folder,
                    gui::Window& window, EditorContext& cx);

// The print copy goes to the print sheet once the print service and the one print slot allow it.
void hand_print_copy(Editor& editor, tasks::PrintCopyResult copy, gui::Window& window, EditorContext& cx);

// All inks, the four process inks, then the document's spot inks in byte order, each once, at most 32.
std::vector<ink_plates::LabelledPlate> ink_plate_list(const layout::model::Document& document);

}  // namespace quirel_app::editor

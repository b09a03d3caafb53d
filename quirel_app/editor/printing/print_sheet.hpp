#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/scene.hpp"
#include "gui/window.hpp"
#include "pdf_engine/engine.hpp"
#include "platform/printing.hpp"
#include "quirel_app/editor/printing/print_slot.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::printing {

// The pages of the copy a preview shows: from `first` to `last` (page indices), or to the copy's end.
struct PreviewPages {
    std::size_t first = 0;
    std::optional<std::size_t> last;
    friend bool operator==(const PreviewPages&, const PreviewPages&) = default;
};

// The first pages of the range as small pictures, and what the engine learnt of the copy.
struct PrintPreview {
    PreviewPages shown;
    std::vector<std::shared_ptr<const gui::Image>> pages;
    std::optional<std::size_t> page_count;
    std::optional<std::pair<double, double>> first_page_size;  // points
};

inline constexpr float print_sheet_width = sheet_widths::print;

// Holds the print slot for an open sheet: however the sheet goes without printing, the slot frees
// and the copy is removed, without a word.
struct PrintSlotHold {
    bool submitted = false;
    PrintSlotHold() = default;
    PrintSlotHold(const PrintSlotHold&) = delete;
    PrintSlotHold& operator=(const PrintSlotHold&) = delete;
    ~PrintSlotHold() {
        if (!submitted) release_print_slot();
    }
};

// The print sheet: our dialog in place of a system print panel, over the copy the slot holds.
struct PrintSheet {
    PrintSheetContent content;
    std::shared_ptr<platform::PrintService> service;
    std::size_t destination = 0;
    double copies = 1;
    bool all_pages = true;
    double from = 1;
    double to = 1;
    std::size_t paper = 0;
    platform::PrintOrientation orientation = platform::PrintOrientation::Portrait;
    PrintPreview preview;
    pdf_engine::Engine* engine = nullptr;
    std::optional<PreviewPages> preview_asked;
    std::shared_ptr<PrintSlotHold> hold = std::make_shared<PrintSlotHold>();

    gui::AnyElement render(gui::Window& window, gui::Context<PrintSheet>& cx);
};

// What the sheet's choices hand to the print service.
PrintChoices print_choices(const PrintSheet& sheet);

// The pages the sheet's choices print, which its preview shows.
PreviewPages chosen_pages(const PrintSheet& sheet);

// Renders the first pages of the range into the copy's folder and reads them back; nothing without the
// engine.
PrintPreview print_preview_job(const std::filesystem::path& copy, pdf_engine::Engine& engine,
                               PreviewPages pages = {});

// The sheet over a copy that took the slot, its preview on the way: Print queues the copy; closing it
// otherwise frees the slot.
gui::Entity<PrintSheet> new_print_sheet(gui::App& app, PrintSheetContent content,
                                        std::shared_ptr<platform::PrintService> service,
                                        pdf_engine::Engine* engine = &pdf_engine::Engine::process());

// Opens a new sheet as the window's dialog.
gui::WeakEntity<PrintSheet> open_print_sheet(gui::Window& window, gui::App& app, PrintSheetContent content,
                                             std::shared_ptr<platform::PrintService> service,
                                             pdf_engine::Engine* engine = &pdf_engine::Engine::process());

}  // namespace quirel_app::editor::printing

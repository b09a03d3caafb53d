#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "platform/printing.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/tasks/print_copy.hpp"
#include "quirel_app/editor/tasks/print_tasks.hpp"

namespace quirel_app::editor::printing {

// Reasons put into "Printing did not start: {reason}"; the system's own words, not translated.
inline constexpr std::string_view kPrintServiceMissing = "the print service is not available";
inline constexpr std::string_view kPrintInProgress = "a print is already in progress";
inline constexpr std::string_view kPrintCouldNotStart = "printing could not start";

// The one print of the application: while it holds a sender, a print sheet is open or a job is being
// handed over, and every further print is refused.
struct PrintSlot {
    std::optional<base::mpsc::Sender<tasks::PrintCompleted>> completion;
    std::filesystem::path copy;
};

bool print_in_progress();

// What the print sheet offers for the copy.
struct PrintSheetContent {
    std::filesystem::path copy;
    std::vector<platform::PrintDestination> destinations;
};

// The print copy's hand-off: a reason is reported; a copy is checked against the print service and the
// slot and, when it may print, takes the slot and gives what the sheet shows. Any refusal removes the
// copy and reports the reason.
std::optional<PrintSheetContent> print_pdf_copy(const tasks::PrintCopyResult& copy,
                                                platform::PrintService& service, gui::App& app);

// The sheet's choices.
struct PrintChoices {
    platform::PrintDestination destination;
    platform::PrintJobOptions options;
};

// Queues the copy with the choices, then frees the slot so the copy goes once the job has it; a refused
// job is reported. The job title is the copy's file name.
void submit_print(const PrintSheetContent& sheet, const PrintChoices& choices,
                  platform::PrintService& service, gui::App& app);
// A cancelled sheet frees the slot and removes the copy without a word.
void cancel_print(gui::App& app);
void release_print_slot();

// "Printing did not start: {reason}" as a sticky toast.
void report_print_failure(std::string_view reason, gui::App& app);

}  // namespace quirel_app::editor::printing

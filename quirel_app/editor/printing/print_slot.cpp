#include "quirel_app/editor/printing/print_slot.hpp"

#include <mutex>
#include <utility>

#include "texts/areas/pages.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::printing {
namespace {

// Application-wide, made on first use; the lock is held only for the checks and stores.
std::mutex slot_mutex;
PrintSlot slot;

// Ends the print in progress: the completion task then removes the copy.
void free_slot() {
    std::optional<base::mpsc::Sender<tasks::PrintCompleted>> sender;
    {
        std::lock_guard lock(slot_mutex);
        sender = std::move(slot.completion);
        slot = PrintSlot{};
    }
    if (sender) (void)sender->send(tasks::PrintCompleted{});
}

void refuse(std::string_view reason, const std::filesystem::path& copy, gui::App& app) {
    tasks::discard_print_copy(copy);
    report_print_failure(reason, app);
}

}  // namespace

bool print_in_progress() {
    std::lock_guard lock(slot_mutex);
    return slot.completion.has_value();
}

void report_print_failure(std::string_view reason, gui::App& app) {
    const texts::PagesTexts& text = texts::current_texts<texts::PagesTexts>();
    ui::show_toast({.message = texts::fill_placeholders(text.pages_print_not_started, {{"reason", reason}}),
                    .sticky = true},
                   app);
}

std::optional<PrintSheetContent> print_pdf_copy(const tasks::PrintCopyResult& copy,
                                                platform::PrintService& service, gui::App& app) {
    if (!copy) {
        report_print_failure(copy.error(), app);
        return std::nullopt;
    }
    if (print_in_progress()) {
        refuse(kPrintInProgress, *copy, app);
        return std::nullopt;
    }
    auto destinations = service.destinations();
    if (!destinations || destinations->empty()) {
        refuse(kPrintServiceMissing, *copy, app);
        return std::nullopt;
    }
    auto [sender, receiver] = base::mpsc::unbounded<tasks::PrintCompleted>();
    {
        std::lock_guard lock(slot_mutex);
        slot.completion = std::move(sender);
        slot.copy = *copy;
    }
    tasks::print_completion_task(app, *copy, std::move(receiver));
    return PrintSheetContent{*copy, std::move(*destinations)};
}

void submit_print(const PrintSheetContent& sheet, const PrintChoices& choices,
                  platform::PrintService& service, gui::App& app) {
    platform::PrintJobOptions options = choices.options;
    options.copies = std::max(options.copies, 1);
    const auto job =
        service.print_file(choices.destination, sheet.copy, sheet.copy.filename().string(), options);
    free_slot();
    if (!job) {
        const bool missing = job.error().kind == platform::PrintError::Kind::NoPrintServer;
        report_print_failure(missing ? std::string(kPrintServiceMissing) : job.error().to_string(), app);
        return;
    }
    const texts::PagesTexts& text = texts::current_texts<texts::PagesTexts>();
    const platform::PrintDestination& to = choices.destination;
    const std::string printer = to.instance.empty() ? to.name : to.name + "/" + to.instance;
    ui::show_toast({.message = texts::fill_placeholders(text.pages_print_sent, {{"printer", printer}})}, app);
}

void cancel_print(gui::App&) {
    free_slot();
}

void release_print_slot() {
    free_slot();
}

}  // namespace quirel_app::editor::printing

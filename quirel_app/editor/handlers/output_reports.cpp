#include "quirel_app/editor/handlers/output_reports.hpp"

#include <string>

#include "base/log.hpp"
#include "platform/printing.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {

void report_export(Editor&, ExportOutcome outcome, ExportKind, OptionalPendingCall, gui::Window&,
                   EditorContext& cx) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    std::string message;
    if (const auto* written = std::get_if<ExportWritten>(&outcome)) {
        const std::string name =
            written->paths.empty() ? std::string() : written->paths.front().filename().string();
        message = texts::fill_placeholders(text.export_done, {{"name", name}});
    } else if (const auto* failed = std::get_if<ExportFailed>(&outcome)) {
        message = texts::fill_placeholders(text.export_failed, {{"reason", failed->message}});
    } else {
        message = std::string(text.export_needs_cmyk_profile);
    }
    ui::show_toast({message}, cx.app());
}

void report_package(Editor&, extras::PackageOutcome outcome, std::filesystem::path folder, gui::Window&,
                    EditorContext& cx) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    if (const auto* failed = std::get_if<extras::PackageFailed>(&outcome)) {
        base::log(base::LogLevel::Error, "quirel_app::editor", "packaging failed: " + failed->message);
        ui::show_toast({std::string(text.package_failed)}, cx.app());
        return;
    }
    const auto& done = std::get<extras::PackageDone>(outcome);
    ui::show_toast(
        {texts::fill_placeholders(text.package_done, {{"name", folder.filename().string()},
                                                      {"pictures", std::to_string(done.pictures)},
                                                      {"fonts", std::to_string(done.fonts.size())}})},
        cx.app());
}

void hand_print_copy(Editor& editor, tasks::PrintCopyResult copy, gui::Window& window, EditorContext& cx) {
    std::shared_ptr<platform::PrintService> service =
        editor.services ? editor.services->print_service : nullptr;
    if (!service) service = platform::cups_print_service();
    auto content = printing::print_pdf_copy(copy, *service, cx.app());
    if (content)
        open_sheet(editor, printing::PrintSheet{std::move(*content)}, printing::print_sheet_width, window,
                   cx.app());
}

}  // namespace quirel_app::editor

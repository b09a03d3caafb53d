#include "quirel_app/editor/handlers/output_reports.hpp"

#include "platform/printing.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/printing/print_sheet.hpp"

namespace quirel_app::editor {

void hand_print_copy(Editor& editor, tasks::PrintCopyResult copy, gui::Window& window, EditorContext& cx) {
    std::shared_ptr<platform::PrintService> service =
        editor.services ? editor.services->print_service : nullptr;
    if (!service) service = platform::cups_print_service();
    auto content = printing::print_pdf_copy(copy, *service, cx.app());
    if (!content) return;
    if (editor.services && editor.services->open_sheet_dialog) {
        auto sheet = printing::new_print_sheet(cx.app(), std::move(*content), std::move(service));
        editor.services->open_sheet_dialog(gui::AnyView(sheet), printing::print_sheet_width, window,
                                           cx.app());
        return;
    }
    printing::open_print_sheet(window, cx.app(), std::move(*content), std::move(service));
}

}  // namespace quirel_app::editor

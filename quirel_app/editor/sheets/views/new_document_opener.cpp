#include "quirel_app/editor/sheets/views/new_document_opener.hpp"

#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/sheet_controls/new_sheet.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/views/new_sheet_view.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::sheets {

sheet_controls::NewSheetFields new_document_fields(doc_format::Units unit) {
    // The first preset is the A4 page the sheet starts with.
    sheet_controls::NewSheetFields fields;
    apply_page_preset(fields, document_presets().front());
    fields.unit = unit;
    return fields;
}

sheet_controls::NewSheetFields document_setup_fields(const doc_format::DocumentState& state) {
    const layout::model::Setup& setup = state.layout.setup;
    sheet_controls::NewSheetFields fields;
    auto& s = fields.settings;
    s.margin_top = setup.margins.top;
    s.margin_bottom = setup.margins.bottom;
    s.margin_inside = setup.margins.inside;
    s.margin_outside = setup.margins.outside;
    s.width = setup.width;
    s.height = setup.height;
    s.pages = state.layout.pages.size();
    s.gutter = setup.gutter;
    s.bleed = setup.bleed.top;
    s.slug = setup.slug.top;
    s.columns = setup.columns;
    s.facing = setup.facing;
    s.primary_text_frame = setup.primary_text_frame;
    fields.unit = state.settings->units;
    fields.edits_setup = true;
    return fields;
}

void open_new_document_window(Editor& editor, std::uint8_t mode, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    NewSheet sheet{cx.weak_entity(), {}};
    if (mode == 0) {
        sheet.fields =
            new_document_fields(static_cast<doc_format::Units>(shell::current_settings(app).units));
    } else {
        const doc_format::DocumentState* state = current_step_document(editor);
        if (!state) return;
        sheet.fields = document_setup_fields(*state);
    }
    open_sheet(editor, std::move(sheet), sheet_widths::new_document, window, app);
}

}  // namespace quirel_app::editor::sheets

#include <utility>
#include <variant>

#include "gui_kit/text_input.hpp"
#include "layout/compose/story_queries.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/sheet_controls/palette_controls.hpp"
#include "quirel_app/editor/sheet_controls/table_sheets.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "texts/areas/design_tab.hpp"
#include "texts/areas/object_commands.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement TextSheet::render(gui::Window&, gui::Context<TextSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::ObjectCommandsTexts>();
    std::vector<gui::AnyElement> rows;
    rows.push_back(gui_kit::TextInput("text-sheet-text", text_input).rows(4).into_element());
    return sheet_frame(title, std::move(rows),
                       sheet_buttons(
                           std::string(t.objcmd_apply),
                           [sheet = cx.weak_entity()](gui::Window& window, gui::App& a) {
                               apply_text_sheet(sheet, window, a);
                           },
                           app),
                       app);
}

void apply_text_sheet(const gui::WeakEntity<TextSheet>& sheet, gui::Window& window, gui::App& app) {
    std::shared_ptr<const TextSheet::Apply> apply;
    std::string text;
    if (auto entity = sheet.upgrade()) {
        const TextSheet& s = entity->read(app);
        apply = s.on_apply;
        if (s.text_input) text = s.text_input.read(app).text();
    }
    if (apply && *apply) (*apply)(text, window, app);
    close_sheet_dialog(window, app);
}

namespace {

// The cell's paragraphs joined by line feeds, an inline object as U+FFFC.
std::optional<std::string> cell_text(const Editor& editor, const CellSelection& cell) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return std::nullopt;
    const layout::model::Story* story = layout::model::find_story(state->layout, cell.story);
    if (!story || cell.block >= story->blocks.size()) return std::nullopt;
    const auto* table = std::get_if<layout::model::Table>(&story->blocks[cell.block]);
    if (!table) return std::nullopt;
    std::string joined;
    for (const auto& c : table->cells) {
        if (c.row != cell.row || c.column != cell.column) continue;
        layout::model::BlockList blocks(c.paragraphs.begin(), c.paragraphs.end());
        const std::vector<std::string> lines = layout::compose::story_blocks_text(blocks);
        for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
        break;
    }
    return joined;
}

}  // namespace

void open_cell_text_sheet(Editor& editor, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->cell_selection) return;
    const CellSelection cell = *tab->cell_selection;
    std::optional<std::string> text = cell_text(editor, cell);
    if (!text) return;
    TextSheet sheet;
    sheet.title = std::string(texts::current_texts<texts::DesignTabTexts>().dtab_change_cell_text);
    sheet.text_input = new_text_input(cx.app(), true, std::move(*text));
    sheet.on_apply = std::make_shared<const TextSheet::Apply>(
        [confirm = sheet_controls::confirm_cell_text(cx.weak_entity(), cell, sheet.text_input)](
            const std::string&, gui::Window& w, gui::App& a) { confirm(w, a); });
    const gui::FocusHandle focus = sheet.text_input.read(cx.app()).focus;
    open_sheet(editor, std::move(sheet), sheet_widths::text, window, cx);
    // The dialog takes the focus as it opens; the text area is where the typing goes.
    window.focus(focus);
}

}  // namespace quirel_app::editor::sheets

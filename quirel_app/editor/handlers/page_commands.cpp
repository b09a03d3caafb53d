#include <algorithm>

#include "layout/model/pages.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Id;

bool editing_template(const DocumentTab& tab) {
    return tab.history().edited_template.has_value();
}

}  // namespace

void on_add_page(Editor& editor, const quirel::AddPage&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || editing_template(*tab)) return;
    commands::add_pages(editor, window, cx, tab->current_page, 1, commands::PageTemplateChoice::SameAsBefore,
                        0);
}

void on_insert_pages(Editor& editor, const quirel::InsertPages&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || editing_template(*tab) || tab->history().current_state().layout.pages.empty()) return;
    if (editor.services && editor.services->open_template_pages_window)
        editor.services->open_template_pages_window(editor, 1, 1, tab->current_page + 1, window, cx);
}

void on_delete_page(Editor& editor, const quirel::DeletePage&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    if (tab->history().current_state().layout.pages.size() < 2) {
        ui::show_toast({.message = std::string(texts::current_texts<texts::Catalogue>().cmd_one_page_needed),
                        .sticky = true},
                       cx.app());
        return;
    }
    const std::size_t page = tab->current_page;
    object_edit_selecting(editor, window, cx, &texts::UndoTexts::cmd_undo_delete_pages,
                          [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) {
                              const std::size_t pages[] = {page};
                              (void)layout::model::delete_pages(state.layout, pages);
                              selection.emplace();
                              return EditResult{};
                          });
}

void on_duplicate_page(Editor& editor, const quirel::DuplicatePage&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const std::size_t page = tab->current_page;
    const bool added = object_edit(editor, window, cx, &texts::UndoTexts::cmd_undo_duplicate_page,
                                   [&](doc_format::DocumentState& state) {
                                       (void)layout::model::duplicate_page(state.layout, page);
                                       return EditResult{};
                                   });
    if (added && editor.services && editor.services->show_page)
        editor.services->show_page(editor, page + 1, false, window, cx);
}

void on_clear_guides(Editor& editor, const quirel::ClearGuides&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const std::optional<Id> edited = tab->history().edited_template;
    const std::size_t count = tab->history().current_state().layout.pages.size();
    const std::size_t page = count == 0 ? 0 : std::min(tab->current_page, count - 1);
    object_edit(editor, window, cx, &texts::UndoTexts::undo_guide, [&](doc_format::DocumentState& state) {
        layout::model::Document& document = state.layout;
        if (edited) {
            for (layout::model::Master& master : document.masters) {
                if (master.id != *edited) continue;
                master.left.guides.clear();
                master.right.guides.clear();
            }
        } else if (page < document.pages.size() && !document.pages[page].guides.empty()) {
            document.pages.make_mut(page).guides.clear();
        }
        return EditResult{};
    });
}

void on_document_setup(Editor& editor, const quirel::DocumentSetup&, gui::Window& window, EditorContext& cx) {
    if (editor.current() && editor.services && editor.services->open_new_document_window)
        editor.services->open_new_document_window(editor, 1, window, cx);
}

void on_grid_options(Editor& editor, const quirel::GridOptions&, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    const layout::model::BaselineGrid& grid = state->layout.setup.baseline_grid;
    const doc_format::DocumentState* shown = view_document(editor);
    open_sheet(editor,
               grid_sheet::GridSheet{cx.weak_entity(),
                                     {grid.start, grid.increment, (shown ? shown : state)->settings->units}},
               grid_sheet::grid_sheet_width, window, cx.app());
}

}  // namespace quirel_app::editor

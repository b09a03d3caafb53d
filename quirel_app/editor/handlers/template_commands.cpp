#include <algorithm>
#include <string>

#include "canvas/hit_test.hpp"
#include "layout/model/templates.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/page_handlers.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

// The page the pointer is over (or the nearest), with the point relative to its corner.
struct PointedPage {
    std::size_t page = 0;
    std::optional<geometry::Point> point;
};

std::optional<PointedPage> pointed_page(Editor& editor, gui::App& app) {
    DocumentTab& tab = *editor.current();
    // The point outlives the pointer's stay over the canvas; from a panel or menu the current page counts.
    if (!editor.last_pointer || !editor.pointer_over_canvas)
        return PointedPage{tab.current_page, std::nullopt};
    const StepLayout& laid_out = editor.transient ? editor.transient->layout : current_layout(tab);
    const auto placement =
        canvas::page_at_point(laid_out.placements, editor.last_pointer->x, editor.last_pointer->y);
    if (!placement) return std::nullopt;
    (void)app;
    return PointedPage{
        static_cast<std::size_t>(placement->page_index),
        geometry::Point{editor.last_pointer->x - placement->x, editor.last_pointer->y - placement->y}};
}

double canvas_zoom(const Editor& editor, gui::App& app) {
    const double zoom = editor.canvas ? editor.canvas.read(app).viewport.zoom : editor.zoom;
    return std::max(zoom, 0.000001);
}

}  // namespace

std::string next_template_prefix(const model::Document& document) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string prefix(1, letter);
        if (std::none_of(document.masters.begin(), document.masters.end(),
                         [&](const model::Master& m) { return m.prefix == prefix; }))
            return prefix;
    }
    return "T" + std::to_string(document.masters.size() + 1);
}

void on_new_master(Editor& editor, const quirel::NewMaster&, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    std::optional<model::Id> made;
    object_edit(
        editor, window, cx, &texts::UndoTexts::undo_new_template, [&](doc_format::DocumentState& state) {
            model::Document& document = state.layout;
            model::Master master;
            master.prefix = next_template_prefix(document);
            master.name = texts::fill_placeholders(texts::current_texts<texts::Catalogue>().cmd_template_name,
                                                   {{"prefix", master.prefix}});
            master.id = document.next_id == 0 ? 1 : document.next_id;
            document.next_id = master.id + 1;
            made = master.id;
            document.masters.push_back(std::move(master));
            return EditResult{};
        });
    if (made) set_edited_template(editor, made, window, cx);
}

void on_apply_template(Editor& editor, const quirel::ApplyTemplate&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || tab->history().edited_template || tab->history().current_state().layout.pages.empty()) return;
    if (editor.services && editor.services->open_template_pages_window)
        editor.services->open_template_pages_window(editor, 0, tab->current_page + 1, tab->current_page + 1,
                                                    window, cx);
}

void on_override_template(Editor& editor, const quirel::OverrideTemplate&, gui::Window& window,
                          EditorContext& cx) {
    if (!editor.current()) return;
    const auto pointed = pointed_page(editor, cx.app());
    if (!pointed) return;
    std::optional<model::Id> hit;
    if (pointed->point) {
        const model::Document& document = editor.current()->history().current_state().layout;
        const double tolerance = 7.0 / canvas_zoom(editor, cx.app());
        const auto shown = model::page_display_items(document, pointed->page);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (!std::holds_alternative<model::TemplateSource>(it->source)) continue;
            if (canvas::item_hit_test(*it->item, pointed->point->x, pointed->point->y, tolerance)) {
                hit = it->item->id;
                break;
            }
        }
    }
    const std::size_t page = pointed->page;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::cmd_undo_template_item,
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            if (hit) {
                if (auto copy = model::override_master_item(state.layout, page, *hit))
                    selection = std::vector<model::Id>{*copy};
                return EditResult{};
            }
            // A failure part way leaves the document as it was, not with the overrides made before it.
            const model::Document before = model::clone_document(state.layout);
            if (auto copies = model::override_all_master_items(state.layout, page))
                selection = std::move(*copies);
            else
                state.layout = before;
            return EditResult{};
        });
}

void on_back_to_pages(Editor& editor, const quirel::BackToPages&, gui::Window& window, EditorContext& cx) {
    set_edited_template(editor, std::nullopt, window, cx);
}

}  // namespace quirel_app::editor

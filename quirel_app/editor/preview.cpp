#include "quirel_app/editor/preview.hpp"

#include <algorithm>
#include <memory>
#include <variant>

#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/pages_redrawn.hpp"

namespace quirel_app::editor {
namespace {

// The pages holding `items` when no story reads them: none holds text, none pushes text aside by its
// wrap, none lies on a template (whose items show on many pages). None when any does.
std::optional<std::vector<std::size_t>> pages_no_story_reads(const layout::model::Document& document,
                                                             std::span<const layout::model::Id> items) {
    std::vector<std::size_t> pages;
    for (const layout::model::Id id : items) {
        const auto location = layout::model::locate_item(document, id);
        const auto* on_page = std::get_if<layout::model::PageLocation>(&location);
        if (!on_page || !on_page->item) return std::nullopt;
        bool read = false;
        layout::model::visit_objects(*on_page->item, [&](const layout::model::Item& item) {
            read = read || std::holds_alternative<layout::model::TextFrame>(item.kind) ||
                   layout::compose::resolve_object_style(document.styles.objects, item).wrap.mode !=
                       layout::model::WrapMode::None;
        });
        if (read) return std::nullopt;
        if (std::ranges::find(pages, on_page->page) == pages.end()) pages.push_back(on_page->page);
    }
    return pages;
}

}  // namespace

void show_preview_state(Editor& editor, doc_format::DocumentState state, gui::Window& window,
                        EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    StepLayout layout = lay_out_step(tab->text_context, state, tab->history().edited_template,
                                     tab->history().selection_changes);
    editor.transient = Preview{std::move(state), std::move(layout)};
    canvas_refresh(editor, window, cx);
}

void show_items_preview(Editor& editor, doc_format::DocumentState state,
                        std::span<const layout::model::Id> items, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    if (!tab->history().edited_template) {
        const StepLayout& current = current_layout(*tab);
        const auto before = pages_no_story_reads(tab->history().current_state().layout, items);
        const auto after = pages_no_story_reads(state.layout, items);
        if (before && after && before == after && !current.template_key) {
            auto document =
                std::make_shared<const layout::model::Document>(layout::model::clone_document(state.layout));
            StepLayout layout = with_pages_redrawn(current, std::move(document), *after);
            editor.transient = Preview{std::move(state), std::move(layout)};
            canvas_refresh(editor, window, cx);
            return;
        }
    }
    show_preview_state(editor, std::move(state), window, cx);
}

}  // namespace quirel_app::editor

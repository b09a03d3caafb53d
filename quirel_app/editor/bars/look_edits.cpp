#include "quirel_app/editor/bars/look_edits.hpp"

#include <array>

#include "layout/compose/object_style.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/items/item_changes.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::bars {

void swap_fill_and_outline(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    if (ids.empty()) return;
    object_edit(editor, window, cx, &texts::UndoTexts::undo_look, [&](doc_format::DocumentState& state) {
        auto& document = state.layout;
        for (const layout::model::Id id : ids) {
            const layout::model::Item* item = find_document_item(document, id);
            if (!item) continue;
            // Members of a group all take the group's look, swapped.
            const auto look = layout::compose::resolve_object_style(document.styles.objects, *item);
            const std::array one{id};
            items::change_items(document, one, items::fill_stroke_swap_change(look));
        }
        return EditResult{};
    });
}

void reset_look(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    if (ids.empty()) return;
    object_edit(editor, window, cx, &texts::UndoTexts::undo_look, [&](doc_format::DocumentState& state) {
        items::change_items(state.layout, ids, items::look_reset_change());
        return EditResult{};
    });
}

}  // namespace quirel_app::editor::bars

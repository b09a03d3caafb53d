#include "quirel_app/editor/lists/object_style_list.hpp"

#include <algorithm>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/lists/list_listener.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::lists {

namespace model = layout::model;

namespace {

bool object_style_exists(const model::Document& document, std::string_view id) {
    return std::ranges::any_of(document.styles.objects,
                               [&](const model::ObjectStyle& s) { return s.id == id; });
}

bool uses_style(const std::vector<model::Item>& items, std::string_view id) {
    return std::ranges::any_of(items, [&](const model::Item& top) {
        bool used = false;
        model::visit_objects(top, [&](const model::Item& each) { used = used || each.style == id; });
        return used;
    });
}
}  // namespace

void object_style_from_item(model::Document& document, std::span<const model::Id> selection,
                            const std::string& name) {
    if (selection.empty()) return;
    const model::Item* item = find_document_item(document, selection.front());
    if (!item) return;
    model::ObjectStyle style;
    style.appearance = written_out_appearance(document.styles.objects, *item);
    for (std::size_t k = document.styles.objects.size() + 1;; ++k) {
        style.id = "object-" + std::to_string(k);
        if (!object_style_exists(document, style.id)) break;
    }
    style.name = name;
    const std::string id = style.id;
    document.styles.objects.push_back(std::move(style));
    apply_object_style(document, selection.first(1), id);
}

void redefine_object_style(model::Document& document, std::span<const model::Id> selection) {
    if (selection.empty()) return;
    const model::Item* item = find_document_item(document, selection.front());
    if (!item || !item->style) return;
    auto& styles = document.styles.objects;
    const auto found = std::ranges::find(styles, *item->style, &model::ObjectStyle::id);
    if (found == styles.end()) return;
    const model::Appearance look = written_out_appearance(styles, *item);
    styles.make_mut(static_cast<std::size_t>(found - styles.begin())).appearance = look;
    model::Item* copied = model::find_layout_item_mut(document, selection.front());
    model::visit_objects_mut(*copied, [&](model::Item& each) {
        if (!model::as_group(each)) clear_set_props(each.appearance, look);
    });
}

void delete_object_style(model::Document& document, const std::string& id) {
    if (!object_style_exists(document, id)) return;
    // Looks resolve against the styles as they were before the deletion.
    const model::Document before = model::clone_document(document);
    for (std::size_t i = 0; i < document.pages.size(); ++i)
        if (uses_style(*document.pages[i].items, id))
            detach_style_in_groups(document.pages.make_mut(i).items.make_mut(), id, before);
    for (model::Master& master : document.masters)
        for (model::MasterPage* side : {&master.left, &master.right})
            if (uses_style(*side->items, id)) detach_style_in_groups(side->items.make_mut(), id, before);
    auto& styles = document.styles.objects;
    styles.erase_if([&](const model::ObjectStyle& s) { return s.id == id; });
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (styles[i].based_on == id) styles.make_mut(i).based_on.reset();
}

void on_ostyle_row(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::vector<model::Id> ids = selection_ids(editor);
    if (!editor.current() || ids.empty()) {
        ui::show_toast({std::string(texts::current_texts<texts::Catalogue>().lists_toast_select_frames),
                        std::nullopt, false},
                       cx.app());
        return;
    }
    document_step(editor, window, cx, &texts::UndoTexts::lists_undo_frame_style,
                  [&](model::Document& d) { apply_object_style(d, ids, style); });
}

void on_ostyle_new(Editor& editor, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    const std::string name =
        texts::fill_placeholders(texts::current_texts<texts::Catalogue>().lists_new_frame_style_name,
                                 {{"n", std::to_string(state->layout.styles.objects.size() + 1)}});
    document_step(editor, window, cx, &texts::UndoTexts::lists_undo_frame_style,
                  [&](model::Document& d) { object_style_from_item(d, ids, name); });
}

void on_ostyle_redefine(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::vector<model::Id> ids = selection_ids(editor);
    if (!editor.current() || ids.empty()) return;
    document_step(editor, window, cx, &texts::UndoTexts::lists_undo_frame_style,
                  [&](model::Document& d) { redefine_object_style(d, ids); });
}

void on_ostyle_delete(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    document_step(editor, window, cx, &texts::UndoTexts::lists_undo_frame_style,
                  [&](model::Document& d) { delete_object_style(d, style); });
}

}  // namespace quirel_app::editor::lists

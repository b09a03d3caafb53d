#include "quirel_app/editor/lists/layer_list.hpp"

#include <algorithm>
#include <span>

#include "layout/model/item_lookup.hpp"
#include "layout/model/item_remove.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/lists/list_listener.hpp"
#include "quirel_app/editor/workspace/layer_edits.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"

namespace quirel_app::editor::lists {

namespace model = layout::model;

namespace {

bool member_on(const model::Item& item, model::Id layer) {
    const model::Group* group = model::as_group(item);
    return group && std::ranges::any_of(group->items, [&](const model::Item& member) {
               return member.layer == layer || member_on(member, layer);
           });
}

bool holds_member_on(const std::vector<model::Item>& items, model::Id layer) {
    return std::ranges::any_of(items, [&](const model::Item& item) { return member_on(item, layer); });
}

// Members on the gone layer take the layer of the group that holds them.
void adopt_group_layer(std::vector<model::Item>& items, model::Id gone) {
    for (model::Item& item : items) {
        model::Group* group = model::as_group(item);
        if (!group) continue;
        for (model::Item& member : group->items)
            if (member.layer == gone) member.layer = item.layer;
        adopt_group_layer(group->items, gone);
    }
}

void adopt_in(model::ItemList& list, model::Id gone) {
    if (holds_member_on(*list, gone)) adopt_group_layer(list.make_mut(), gone);
}

using KeyBody = void (*)(const std::string&, Editor&, gui::Window&, EditorContext&);

std::shared_ptr<const ui::components::layers::OnKey> key_callback(gui::WeakEntity<Editor> editor,
                                                                  KeyBody body) {
    return std::make_shared<const ui::components::layers::OnKey>(
        [editor = std::move(editor), body](const std::string& key, gui::Window& window, gui::App& app) {
            // A released editor: "entity released", dropped.
            (void)update_editor(editor, window, app,
                                [&](Editor& e, gui::Window& w, EditorContext& cx) { body(key, e, w, cx); });
        });
}
}  // namespace

void add_layer(model::Document& document, std::string name) {
    model::Layer layer;
    layer.id = document.next_id == 0 ? 1 : document.next_id;
    document.next_id = layer.id + 1;
    layer.name = std::move(name);
    layer.color = std::string(kNewLayerColours[document.layers.size() % kNewLayerColours.size()]);
    document.layers.push_back(std::move(layer));
}

void delete_layer(model::Document& document, model::Id layer) {
    if (document.layers.size() < 2) return;
    std::vector<model::Id> on_layer;
    const auto gather = [&](const model::ItemList& items) {
        for (const model::Item& item : *items)
            if (item.layer == layer) on_layer.push_back(item.id);
    };
    for (const model::Page& page : document.pages) gather(page.items);
    for (const model::Master& master : document.masters) {
        gather(master.left.items);
        gather(master.right.items);
    }
    model::remove_items(document, on_layer);
    std::erase_if(document.layers, [&](const model::Layer& l) { return l.id == layer; });
    for (std::size_t i = 0; i < document.pages.size(); ++i)
        if (holds_member_on(*document.pages[i].items, layer))
            adopt_in(document.pages.make_mut(i).items, layer);
    for (model::Master& master : document.masters) {
        adopt_in(master.left.items, layer);
        adopt_in(master.right.items, layer);
    }
}

void move_items_to_layer(model::Document& document, std::span<const model::Id> ids, model::Id layer) {
    for (const model::Id id : ids) {
        model::Item* item = model::find_layout_item_mut(document, id);
        if (!item) continue;
        model::visit_objects_mut(*item, [&](model::Item& each) { each.layer = layer; });
    }
}

std::optional<model::Id> acted_on_layer(const Editor& editor) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state || state->layout.layers.empty()) return std::nullopt;
    const auto& layers = state->layout.layers;
    if (editor.active_layer &&
        std::ranges::find(layers, *editor.active_layer, &model::Layer::id) != layers.end())
        return editor.active_layer;
    return layers.back().id;
}

void on_layer_select(const std::string& key, Editor& editor, gui::Window&, EditorContext& cx) {
    workspace::choose_active_layer(editor, key, cx);
}

void on_layer_toggle_visible(const std::string& key, Editor& editor, gui::Window& window, EditorContext& cx) {
    workspace::toggle_layer_visible(editor, key, window, cx);
}

void on_layer_toggle_locked(const std::string& key, Editor& editor, gui::Window& window, EditorContext& cx) {
    workspace::toggle_layer_locked(editor, key, window, cx);
}

void on_layer_rename(const std::string& key, const std::string& name, Editor& editor, gui::Window& window,
                     EditorContext& cx) {
    workspace::rename_layer(editor, key, name, window, cx);
}

void on_layer_reorder(std::size_t from, std::size_t to, std::size_t shown, Editor& editor,
                      gui::Window& window, EditorContext& cx) {
    workspace::move_layer(editor, from, to, shown, window, cx);
}

void on_layer_new(Editor& editor, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    std::string name = texts::fill_placeholders(texts::current_texts<texts::Catalogue>().lists_new_layer_name,
                                                {{"n", std::to_string(state->layout.layers.size() + 1)}});
    document_step(editor, window, cx, &texts::UndoTexts::workspace_undo_layer,
                  [&](model::Document& d) { add_layer(d, std::move(name)); });
}

void on_layer_del(model::Id layer, Editor& editor, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    object_edit_selecting(editor, window, cx, &texts::UndoTexts::workspace_undo_layer,
                          [&](doc_format::DocumentState& state,
                              std::optional<std::vector<model::Id>>& selection) -> EditResult {
                              delete_layer(state.layout, layer);
                              selection.emplace();
                              return {};
                          });
}

void on_layer_move(model::Id layer, Editor& editor, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    document_step(editor, window, cx, &texts::UndoTexts::workspace_undo_layer,
                  [&](model::Document& d) { move_items_to_layer(d, ids, layer); });
}

void on_layer_colour(model::Id layer, const std::string& colour, Editor& editor, gui::Window& window,
                     EditorContext& cx) {
    if (!editor.current()) return;
    document_step(editor, window, cx, &texts::UndoTexts::workspace_undo_layer, [&](model::Document& d) {
        const auto found = std::ranges::find(d.layers, layer, &model::Layer::id);
        if (found != d.layers.end()) found->color = colour;
    });
}

LayerListCallbacks layer_list_callbacks(gui::WeakEntity<Editor> editor, std::size_t shown) {
    namespace layers = ui::components::layers;
    auto rename = [editor](const std::string& key, const std::string& name, gui::Window& window,
                           gui::App& app) {
        (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_layer_rename(key, name, e, w, cx);
        });
    };
    auto move = [editor, shown](std::size_t from, std::size_t to, gui::Window& window, gui::App& app) {
        (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_layer_reorder(from, to, shown, e, w, cx);
        });
    };
    return {key_callback(editor, on_layer_select), key_callback(editor, on_layer_toggle_visible),
            key_callback(editor, on_layer_toggle_locked),
            std::make_shared<const layers::OnRename>(std::move(rename)),
            std::make_shared<const layers::OnMove>(std::move(move))};
}

}  // namespace quirel_app::editor::lists

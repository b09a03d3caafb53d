#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/editor.hpp"

#include <algorithm>

namespace quirel_app::editor::canvas_edit {

namespace model = layout::model;

model::Id new_item_layer(const Editor& editor, const model::Document& document) {
    if (editor.active_layer) {
        const auto layer = std::ranges::find(document.layers, *editor.active_layer, &model::Layer::id);
        if (layer != document.layers.end() && !layer->locked) return layer->id;
    }
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it)
        if (it->visible && !it->locked) return it->id;
    return document.layers.empty() ? 0 : document.layers.front().id;
}

model::PlacementTarget new_item_target(std::optional<model::Id> edited_template, std::size_t page_index) {
    if (!edited_template) return model::PageTarget{page_index};
    return model::TemplateTarget{*edited_template,
                                 page_index == 1 ? model::TemplateSide::Left : model::TemplateSide::Right};
}

}  // namespace quirel_app::editor::canvas_edit

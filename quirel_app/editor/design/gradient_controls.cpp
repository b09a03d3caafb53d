#include "quirel_app/editor/design/gradient_controls.hpp"

#include "doc_format/color_json.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/items/item_changes.hpp"
#include "quirel_app/editor/look/screen_colours.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"

namespace quirel_app::editor::design {

namespace model = layout::model;

bool store_saved_gradients(model::Document& document, const std::vector<doc_format::Saved>& list) {
    auto json = doc_format::gradients_to_json(list);
    if (!json) return false;
    document.extra.insert("gradientSwatches", std::move(*json));
    return true;
}

Click on_gradient_save(gui::WeakEntity<Editor> editor, model::Paint shown) {
    return editor_click(
        std::move(editor), [shown = std::move(shown)](Editor& e, const gui::ClickEvent&, gui::Window& window,
                                                      EditorContext& cx) {
            const doc_format::DocumentState* current = current_step_document(e);
            if (!current) return;
            std::vector<doc_format::Saved> list = saved_gradients(current->layout);
            if (!std::holds_alternative<model::Gradient>(shown) || list.size() >= kMostSavedGradients) return;
            // At most 200 entries, so the name stays far below its 100 characters.
            list.push_back(
                {texts::fill_placeholders(texts::current_texts<texts::Catalogue>().design_saved_gradient_name,
                                          {{"n", std::to_string(list.size() + 1)}}),
                 shown});
            object_edit(e, window, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& state) {
                store_saved_gradients(state.layout, list);
                return EditResult{};
            });
        });
}

Click on_saved_gradient_chip(gui::WeakEntity<Editor> editor, Ids ids, model::Paint saved, std::size_t index) {
    return editor_click(std::move(editor), [ids = std::move(ids), saved = std::move(saved), index](
                                               Editor& e, const gui::ClickEvent& event, gui::Window& window,
                                               EditorContext& cx) {
        if (!e.current()) return;
        const bool forget = option_click(event);
        object_edit(e, window, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& state) {
            if (!forget) {
                items::change_items(state.layout, ids, items::fill_change(saved));
                return EditResult{};
            }
            std::vector<doc_format::Saved> list = saved_gradients(state.layout);
            if (index < list.size()) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                store_saved_gradients(state.layout, list);
            }
            return EditResult{};
        });
    });
}

}  // namespace quirel_app::editor::design

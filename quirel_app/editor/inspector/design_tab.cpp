#include <algorithm>
#include <variant>

#include "gui/div.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/inspector/design_groups.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"

namespace quirel_app::editor {
namespace inspector {

std::optional<layout::model::Id> overset_story_in_hand(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->layout_cache || !tab->layout_cache->composition) return std::nullopt;
    const ComposedStories& stories = *tab->layout_cache->composition;
    std::optional<layout::model::Id> story;
    if (tab->caret) {
        story = tab->caret->story;
    } else {
        const std::vector<layout::model::Id> selected = selection_ids(editor);
        for (const auto& composed : stories) {
            const bool holds = std::ranges::any_of(composed.frames, [&](const auto& frame) {
                return std::ranges::find(selected, frame.item_id) != selected.end();
            });
            if (holds) {
                story = composed.story_id;
                break;
            }
        }
    }
    if (!story) return std::nullopt;
    const auto found = std::ranges::find(stories, *story, &layout::compose::ComposedStory::story_id);
    if (found == stories.end() || !found->overset) return std::nullopt;
    return story;
}

const layout::model::Table* selected_table(const Editor& editor, const CellSelection& cell) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return nullptr;
    for (const auto& story : state->layout.stories) {
        if (story->id != cell.story) continue;
        if (cell.block >= story->blocks.size()) return nullptr;
        return std::get_if<layout::model::Table>(&story->blocks[cell.block]);
    }
    return nullptr;
}

}  // namespace inspector

gui::AnyElement inspector_body(Editor& editor, gui::Window& window, EditorContext& cx) {
    using namespace inspector;
    const std::vector<layout::model::Item> selected = selected_objects(editor);
    const bool text = text::text_attrs_at_caret(editor).has_value();
    const DocumentTab* tab = editor.current();
    auto body = gui::div().flex_col();
    const auto add = [&](std::optional<gui::AnyElement> group) {
        if (group) std::move(body).child(std::move(*group));
    };

    if (const auto story = overset_story_in_hand(editor))
        add(design_fitting_group(editor, *story, window, cx));
    if (text) {
        add(design_text_style_group(editor, window, cx));
        add(design_text_group(editor, window, cx));
        add(paragraph_section(editor, window, cx));
    }
    if (tab && tab->cell_selection && selected_table(editor, *tab->cell_selection)) {
        const CellSelection cell = *tab->cell_selection;
        add(design_table_group(editor, cell, window, cx));
    }
    if (selected.size() == 1) {
        add(frame_section(editor, selected.front(), window, cx));
        if (std::holds_alternative<layout::model::ImageFrame>(selected.front().kind))
            add(design_picture_group(editor, selected.front(), window, cx));
    }
    // While text is being edited, the text groups already cover the selected frame.
    if (!selected.empty() && !(tab && tab->caret)) add(object_section(editor, window, cx));
    if (selected.empty() && !text)
        add(tab ? design_document_group(editor, window, cx) : gui::div().into_element());
    add(tab ? design_colours_group(editor, window, cx) : gui::div().into_element());
    return std::move(body).into_element();
}

}  // namespace quirel_app::editor

#pragma once

#include <optional>
#include <string>

#include "layout/model/item.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::canvas_edit {

// The text settings a look carries: those of a text frame's first paragraph and of its first run with text.
struct PickedText {
    std::optional<std::string> paragraph_style;
    layout::model::ParaProps paragraph;
    std::optional<std::string> character_style;
    layout::model::CharProps character;
};

struct PickedLook {
    layout::model::Appearance appearance;  // fill, stroke, corner radius and opacity only
    std::optional<PickedText> text;
};

// The look of an item of the document; a text frame whose story has no paragraph gives no text part.
PickedLook pick_look(const layout::model::Document& document, const layout::model::Item& item);

// The look tool's click at a document point: the look of the topmost item there (template items too)
// goes onto every other selected item as one "Look" step. Nothing is committed without another item.
void apply_look_click(Editor& editor, gui::Window& window, EditorContext& cx, double x, double y);

}  // namespace quirel_app::editor::canvas_edit

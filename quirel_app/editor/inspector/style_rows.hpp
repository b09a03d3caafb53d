#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/inspector/style_uses.hpp"

// The rows of the Styles tab, one a style record. They keep nothing: each frame draws them afresh.
namespace quirel_app::editor::inspector {

// What the paragraph rows share in one frame.
struct ParaRowContext {
    const layout::model::Document& document;
    std::optional<std::string> current;  // the paragraph style at the caret
    gui::WeakEntity<Editor> editor;
    const StyleUses& uses;
};

// The name a frame style shows: the localized one for a built-in style still under its own name.
std::string object_style_display_name(const layout::model::ObjectStyle& style);

// "pstyle-{id}": a preview of the name, the size and its uses, and the edit button.
gui::AnyElement para_style_row(const layout::model::ParagraphStyle& style, const ParaRowContext& context,
                               gui::Window& window, gui::App& app);
// "cstyle-{id}": the name and the edit button.
gui::AnyElement char_style_row(const layout::model::CharacterStyle& style,
                               const gui::WeakEntity<Editor>& editor, gui::Window& window, gui::App& app);
// "ostyle-{id}": the name and the delete button; tinted while it is the first selected object's style.
gui::AnyElement object_style_row(const layout::model::ObjectStyle& style,
                                 const std::optional<std::string>& current,
                                 const gui::WeakEntity<Editor>& editor, gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor::inspector

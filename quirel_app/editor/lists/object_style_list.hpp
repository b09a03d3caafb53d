#pragma once

#include <span>
#include <string>

#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The Styles tab's object style rows and buttons.
namespace quirel_app::editor::lists {

// The bodies, on a document; the first selected id is the item a style is made from.
// A style "object-{k}" named `name` with the first item's whole look, given to that item only.
void object_style_from_item(layout::model::Document& document, std::span<const layout::model::Id> selection,
                            const std::string& name);
// The first item's style takes that item's whole look; the item's own settings under it go.
void redefine_object_style(layout::model::Document& document, std::span<const layout::model::Id> selection);
// The style's items keep their look as their own settings; styles based on it are based on nothing.
void delete_object_style(layout::model::Document& document, const std::string& id);

// The listeners; a row's with its style id.
void on_ostyle_row(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx);
void on_ostyle_new(Editor& editor, gui::Window& window, EditorContext& cx);
void on_ostyle_redefine(Editor& editor, gui::Window& window, EditorContext& cx);
void on_ostyle_delete(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::lists

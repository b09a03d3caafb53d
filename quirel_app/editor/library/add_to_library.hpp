#pragma once

#include <string>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::library {

// A one-page document holding copies of the selected objects where they sat on their page.
layout::model::Document library_item_document(const layout::model::Document& source,
                                              std::span<const layout::model::Id> ids);

// Writes the selection as a new library item file named from `name` ("My item" when empty) and says so in
// a toast; the document and its history stay as they are.
void add_selection_to_library(Editor& editor, const std::string& name, gui::Window& window,
                              EditorContext& cx);

}  // namespace quirel_app::editor::library

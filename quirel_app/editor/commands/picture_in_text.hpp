#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

// Builds an object in a copy of the current state (none: nothing changes) and puts it in place of the
// caret's selection as an inline object, committing "Object in text"; the caret goes behind it. `make` may
// set the selection after the step. Nothing happens without a caret or when its story is gone.
void insert_object_at_caret(
    Editor& editor, gui::Window& window, EditorContext& cx,
    const std::function<std::optional<layout::model::Item>(
        layout::model::Document&, std::optional<std::vector<layout::model::Id>>& selection)>& make);

// The chosen picture as an inline object at the caret, at most 160 pt wide; nothing is selected after.
void place_picture_in_text(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                           EditorContext& cx);

}  // namespace quirel_app::editor::commands

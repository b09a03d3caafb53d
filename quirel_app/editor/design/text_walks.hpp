#pragma once

#include <functional>

#include "layout/model/text_props.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The run walk of the Design tab's text and paragraph sections: a caret without selected text covers
// the paragraph it stands in.
namespace quirel_app::editor::design {

// One step labelled `label` when anything changed.
bool change_selected_runs(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                          const std::function<void(layout::model::CharProps&)>& change);

}  // namespace quirel_app::editor::design

#pragma once

#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::pointer {

// The zoom of the editor's canvas view; the view lives as long as its editor.
double canvas_view_zoom(const Editor& editor, const gui::App& app);

}  // namespace quirel_app::editor::pointer

#pragma once

#include "gui/app.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// After the view moved, however it moved: the page under the view's centre (the nearest one when it
// falls between pages) becomes the tab's current page, which the status bar and the pages strip show.
// True when the current page changed.
bool follow_view_page(Editor& editor, gui::App& app);

}  // namespace quirel_app::editor

#include "quirel_app/editor/pointer/canvas_zoom.hpp"

#include "base/fatal.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::pointer {

double canvas_view_zoom(const Editor& editor, const gui::App& app) {
    if (!editor.canvas) base::fatal("the tile canvas lives as long as its editor");
    return editor.canvas.read(app).viewport.zoom;
}

}  // namespace quirel_app::editor::pointer

#include "quirel_app/editor/view_page.hpp"

#include "canvas/hit_test.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "canvas/viewport.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor {

bool follow_view_page(Editor& editor, gui::App& app) {
    DocumentTab* tab = editor.current();
    if (!tab || !editor.canvas) return false;
    const canvas::Viewport& viewport = editor.canvas.read(app).viewport;
    const geometry::Point centre =
        canvas::screen_to_doc(viewport, viewport.view_width / 2, viewport.view_height / 2);
    const StepLayout& shown = editor.transient ? editor.transient->layout : current_layout(*tab);
    const auto page = canvas::page_at_point(shown.placements, centre.x, centre.y);
    if (!page || page->page_index == tab->current_page) return false;
    tab->current_page = page->page_index;
    return true;
}

}  // namespace quirel_app::editor

#pragma once

#include <cstddef>
#include <span>

#include "color_management/color_convert.hpp"
#include "geometry/rect.hpp"
#include "gui/color.hpp"
#include "layout/scene/page_raster.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/step_layout.hpp"

namespace quirel_app::editor::canvas_edit {

// The plane the canvas may scroll over: the placements' box (an A4 page without placements) grown by
// 2000 pt on every side.
geometry::Rect canvas_world_rect(const layout::scene::PagePlacements& placements);

// A colour's channels in 8 bits, each clamped to 0..1 and rounded half away from zero.
color_management::Rgb8 pasteboard_rgb8(gui::Rgba color);

// The snapshot of a layout: each placement paired with its page's scene, where there is one. Made from
// `last`, it shares each chunk of pages where they are the same as there.
layout::scene::TileSource canvas_snapshot(const StepLayout& layout,
                                          std::shared_ptr<layout::scene::RasterCache> cache, bool preview,
                                          color_management::Rgb8 pasteboard,
                                          const layout::scene::TileSource* last = nullptr);

// Installs a new snapshot of what the editor shows, with the next generation, and repaints.
void refresh_canvas(Editor& editor, gui::Window& window, EditorContext& cx);

// Moves the view to a page or its whole spread and makes it the tab's current page.
void show_page(Editor& editor, std::size_t page, bool spread, gui::Window& window, EditorContext& cx);

// Pages to a page at the zoom the view has, keeping its place across the page; makes it current.
void turn_to_page(Editor& editor, std::size_t page, gui::Window& window, EditorContext& cx);

// Ends a preview and shows the current tab with its saved view.
void restore_canvas_view(Editor& editor, gui::Window& window, EditorContext& cx);

// The services this library fills.
void fill_canvas_services(EditorServices& services);

}  // namespace quirel_app::editor::canvas_edit

#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas/overlay.hpp"
#include "geometry/rect.hpp"
#include "gui/app.hpp"
#include "gui/color.hpp"
#include "quirel_app/editor/editor.hpp"
#include "shell/preferences.hpp"

namespace quirel_app::editor::canvas_edit {

// The display preferences the overlay reads.
struct OverlayDisplay {
    bool rulers = false;
    bool guides = true;  // margins, columns, bleed and ruler guides
    bool frame_edges = true;
    bool baseline_grid = false;
    bool hidden_chars = false;
    bool threads = true;
    bool spelling = true;
};
OverlayDisplay overlay_display(const shell::Preferences& preferences);

// What the canvas shows of a layout: the document, where its pages lie and its composed stories.
struct ViewSnapshot {
    std::shared_ptr<const layout::model::Document> document;
    layout::scene::PagePlacements placements;
    std::shared_ptr<const ComposedStories> stories;
};
std::optional<ViewSnapshot> clone_view_snapshot(const StepLayout& layout);

// A layer's colour text read as hexadecimal behind any number of "#"; none when it does not read.
std::optional<gui::Rgba> layer_colour(std::string_view text);

// The overlay of this frame, derived from the editor's state; changes nothing the user can see (the
// spelling marks and the step layout are cached on the way). Without a document the record is empty.
canvas::CanvasOverlay build_canvas_overlay(Editor& editor, gui::App& app);
// The same with the preferences and the canvas zoom given. With `shown`, the part of the canvas plane in
// view, what lies on pages outside it is left out.
canvas::CanvasOverlay build_overlay(Editor& editor, const OverlayDisplay& display, double zoom,
                                    std::optional<geometry::Rect> shown = std::nullopt);

}  // namespace quirel_app::editor::canvas_edit

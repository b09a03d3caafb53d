#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/viewport.hpp"
#include "doc_format/document_state.hpp"
#include "gui/color.hpp"

namespace canvas {

// Four corners in order: an item's bounds corners through its transform.
using OverlayQuad = std::array<geometry::Point, 4>;

struct OverlaySegment {
    geometry::Point a;
    geometry::Point b;
};

struct SelectionOutline {
    OverlayQuad quad;
    std::optional<gui::Rgba> color;  // the layer's colour when it could be read
};

struct PageLabel {
    geometry::Point at;
    std::string text;
};

enum class HiddenCharacterKind : std::uint8_t { Space, Tab, ForcedLineBreak, EndOfParagraph };

struct HiddenCharacterMark {
    OverlaySegment mark;  // top and bottom
    HiddenCharacterKind kind = HiddenCharacterKind::Space;
};

struct GuideDrag {
    bool vertical = false;
    double position = 0;
};

enum class CreateKind : std::uint8_t { None, Rectangle, Line };

// What the overlay paints this frame, in document points already placed on their pages.
struct CanvasOverlay {
    std::optional<OverlayQuad> single_selection;
    std::optional<OverlayQuad> hover;
    std::optional<OverlaySegment> caret;
    std::optional<OverlayQuad> table_cell;
    std::optional<OverlaySegment> marquee;
    std::optional<OverlaySegment> gradient_drag;
    std::vector<OverlayQuad> margins;
    std::vector<OverlaySegment> columns;
    std::vector<OverlayQuad> bleed;
    std::vector<OverlaySegment> baseline_grid;
    std::vector<OverlaySegment> guides;
    std::vector<OverlayQuad> frame_edges;
    std::vector<OverlayQuad> empty_picture_frames;
    std::vector<OverlayQuad> template_frame_edges;
    std::vector<SelectionOutline> selection_outlines;
    std::vector<geometry::Point> overset_markers;
    std::vector<geometry::Point> story_ends;
    std::vector<OverlaySegment> threads;
    std::vector<OverlayQuad> text_selection;
    std::vector<OverlaySegment> spelling_marks;
    std::vector<geometry::Point> path_points;
    std::vector<geometry::Point> pen_path;
    std::vector<geometry::Point> pen_anchors;
    std::vector<OverlaySegment> pen_handles;
    std::vector<PageLabel> page_labels;
    std::vector<HiddenCharacterMark> hidden_characters;
    std::optional<GuideDrag> guide_drag;
    OverlaySegment create_rect;
    CreateKind create_kind = CreateKind::None;
    std::optional<doc_format::Units> ruler_units;
    geometry::Point ruler_origin;
    bool spelling_pending = false;
};

}  // namespace canvas

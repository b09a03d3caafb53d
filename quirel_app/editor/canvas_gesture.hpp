#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "doc_format/document_state.hpp"
#include "geometry/point.hpp"
#include "geometry/rect.hpp"
#include "layout/model/ids.hpp"
#include "layout/scene/page_raster.hpp"
#include "quirel_app/editor/tool.hpp"

namespace quirel_app::editor {

// Canvas coordinates are points in the space of the current layout's page placements. `base` is the
// document state in view when the gesture started; every preview is recomputed from it.

// The eight resize handles, clockwise from the top-left corner.
enum class ResizeHandle : std::uint8_t {
    TopLeft,
    TopCentre,
    TopRight,
    RightCentre,
    BottomRight,
    BottomCentre,
    BottomLeft,
    LeftCentre
};

// A table's column or row boundary being dragged; the axis is the gesture's own variant.
struct TableLine {
    std::uint64_t line = 0;
    layout::model::Id story = 0;
    std::uint64_t block = 0;
    layout::scene::PagePlacement placement;
    std::array<double, 6> frame_inverse{1, 0, 0, 1, 0, 0};  // a, b, c, d, e, f
    double start = 0;                                       // along the axis, frame space
    double start_row_height = 0;
    doc_format::DocumentState base;
};
struct TableColumnLine : TableLine {};
struct TableRowLine : TableLine {};

struct Marquee {
    geometry::Point start;
    geometry::Point current;
};

struct MoveGesture {
    doc_format::DocumentState base;
    std::vector<layout::model::Id> items;
    geometry::Point start;
    std::uint64_t page = 0;
    bool duplicate = false;
    bool moved = false;
};

struct ResizeGesture {
    doc_format::DocumentState base;
    layout::model::Id item = 0;
    layout::scene::PagePlacement placement;
    ResizeHandle handle = ResizeHandle::TopLeft;
};

struct TurnGesture {
    doc_format::DocumentState base;
    std::vector<layout::model::Id> items;
    geometry::Point pivot;
    double start_angle = 0;  // radians
};

struct TransformGesture {
    doc_format::DocumentState base;
    std::vector<layout::model::Id> items;
    geometry::Point pivot;
    geometry::Point press;
    TransformMode mode = TransformMode::Turn;
};

struct CreateGesture {
    geometry::Point start;
    geometry::Point current;
    layout::scene::PagePlacement placement;
};

struct MovePictureGesture {
    doc_format::DocumentState base;
    geometry::Point start;
    layout::model::Id item = 0;
};

struct MovePointGesture {
    doc_format::DocumentState base;
    layout::model::Id item = 0;
    std::uint64_t point = 0;
    layout::scene::PagePlacement placement;
};

struct TextSelectGesture {};

// A press in a table cell: dragging over the table's other cells selects the rectangle up to them.
struct CellSelectGesture {
    layout::model::Id story = 0;
    std::uint64_t block = 0;
};

struct GuideGesture {
    double position = 0;
    bool vertical = false;
};

struct PenHandleGesture {
    geometry::Point anchor;  // the pen point just added
};

struct GradientDirectionGesture {
    doc_format::DocumentState base;
    geometry::Point start;
    geometry::Point current;
    layout::model::Id item = 0;
};

// The one gesture between a press on the canvas and its release; the variant's index is its tag.
using CanvasGesture =
    std::variant<TableColumnLine, TableRowLine, Marquee, MoveGesture, ResizeGesture, TurnGesture,
                 TransformGesture, CreateGesture, MovePictureGesture, MovePointGesture, TextSelectGesture,
                 GuideGesture, PenHandleGesture, GradientDirectionGesture, CellSelectGesture>;

inline std::uint8_t gesture_tag(const CanvasGesture& gesture) {
    return static_cast<std::uint8_t>(gesture.index());
}

// The point of a rectangle a handle stands for.
geometry::Point rect_anchor_point(ResizeHandle handle, const geometry::Rect& rect);

}  // namespace quirel_app::editor

#include "quirel_app/editor/canvas_gesture.hpp"

namespace quirel_app::editor {

geometry::Point rect_anchor_point(ResizeHandle handle, const geometry::Rect& rect) {
    const double mx = (rect.x0 + rect.x1) / 2;
    const double my = (rect.y0 + rect.y1) / 2;
    switch (handle) {
        case ResizeHandle::TopLeft:
            return {rect.x0, rect.y0};
        case ResizeHandle::TopCentre:
            return {mx, rect.y0};
        case ResizeHandle::TopRight:
            return {rect.x1, rect.y0};
        case ResizeHandle::RightCentre:
            return {rect.x1, my};
        case ResizeHandle::BottomRight:
            return {rect.x1, rect.y1};
        case ResizeHandle::BottomCentre:
            return {mx, rect.y1};
        case ResizeHandle::BottomLeft:
            return {rect.x0, rect.y1};
        case ResizeHandle::LeftCentre:
            return {rect.x0, my};
    }
    return {rect.x0, rect.y0};
}

}  // namespace quirel_app::editor

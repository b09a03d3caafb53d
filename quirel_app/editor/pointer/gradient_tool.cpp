#include "quirel_app/editor/pointer/gradient_tool.hpp"

#include <cmath>
#include <variant>

#include "canvas/hit_test.hpp"
#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/pointer/canvas_zoom.hpp"
#include "quirel_app/editor/preview.hpp"

namespace quirel_app::editor::pointer {

namespace model = layout::model;
using geometry::Point;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kShortestDrag = 1.0;

bool takes_gradient(const model::Item& item) {
    if (model::as_text_frame(item) || model::as_image_frame(item)) return true;
    const auto* shape = std::get_if<model::Shape>(&item.kind);
    return shape != nullptr && !std::holds_alternative<model::Line>(*shape);
}

}  // namespace

std::optional<double> gradient_drag_angle(const geometry::Affine& transform, Point drag, bool shift) {
    if (std::hypot(drag.x, drag.y) < kShortestDrag) return std::nullopt;
    const double det = transform.a * transform.d - transform.b * transform.c;
    if (!(std::fabs(det) > ::canvas::kSingularDeterminant)) return std::nullopt;
    const double lx = (transform.d * drag.x - transform.c * drag.y) / det;
    const double ly = (transform.a * drag.y - transform.b * drag.x) / det;
    double angle = std::atan2(-ly, lx) * kDegreesPerRadian;
    if (shift) angle = std::round(angle / 45.0) * 45.0;
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360.0;
    return angle;
}

void begin_gradient_drag(Editor& editor, EditorContext& cx, double x, double y) {
    const double zoom = canvas_view_zoom(editor, cx.app());
    std::optional<StepLayout> storage;
    std::optional<canvas_edit::HitView> view = canvas_edit::editor_hit_view(editor, storage);
    if (!view || !view->layout->document) return;
    view->zoom = zoom;
    const std::vector<model::Id> selection = selection_ids(editor);
    std::optional<model::Id> id;
    if (const auto hit = canvas_edit::item_at_point(*view, x, y); hit && hit->item) id = hit->item->id;
    if (!id && selection.size() == 1) id = selection.front();
    if (!id) return;
    const model::Item* item = find_document_item(*view->layout->document, *id);
    if (item == nullptr || !takes_gradient(*item)) return;
    doc_format::DocumentState base = doc_format::clone_document_state(*view_document(editor));
    if (std::ranges::find(selection, *id) == selection.end()) set_selection(editor, {*id}, cx);
    editor.gesture = GradientDirectionGesture{std::move(base), {x, y}, {x, y}, *id};
}

void drag_gradient_direction(Editor& editor, const doc_format::DocumentState& base, model::Id id, bool shift,
                             gui::Window& window, EditorContext& cx, Point start, Point pointer) {
    const model::Item* item = find_document_item(base.layout, id);
    const std::optional<double> angle =
        item ? gradient_drag_angle(item->transform, pointer - start, shift) : std::nullopt;
    if (angle) {
        std::optional<model::Paint> fill =
            layout::compose::resolve_object_style(base.layout.styles.objects, *item).fill;
        if (fill)
            if (auto* gradient = std::get_if<model::Gradient>(&*fill))
                // A value just under 360 may round up to it in single precision.
                gradient->angle = static_cast<float>(*angle) < 360.0f ? static_cast<float>(*angle) : 0.0f;
        doc_format::DocumentState state = doc_format::clone_document_state(base);
        if (model::Item* copy = model::find_layout_item_mut(state.layout, id)) copy->appearance.fill = fill;
        show_preview_state(editor, std::move(state), window, cx);
    }
    if (editor.gesture)
        if (auto* gesture = std::get_if<GradientDirectionGesture>(&*editor.gesture))
            gesture->current = pointer;
}

}  // namespace quirel_app::editor::pointer

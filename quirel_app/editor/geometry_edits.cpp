#include "quirel_app/editor/geometry_edits.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/undo_label.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {

namespace model = layout::model;
using geometry::Affine;

namespace {

// The rotation after the item's own transform, about a page point.
Affine turned(const Affine& t, double k, double m, geometry::Point about) {
    const double e = about.x - k * about.x + m * about.y;
    const double f = about.y - m * about.x - k * about.y;
    return Affine{k * t.a - m * t.b, m * t.a + k * t.b,     k * t.c - m * t.d,
                  m * t.c + k * t.d, k * t.e - m * t.f + e, m * t.e + k * t.f + f};
}

void turn_item(model::Item& item, double degrees) {
    const Affine& t = item.transform;
    const double current = std::atan2(-t.b, t.a);
    const double phi = (current * 180.0 / std::numbers::pi - degrees) * std::numbers::pi / 180.0;
    const geometry::Point about = t.apply(item.bounds.center());
    const double k = std::cos(phi);
    const double m = std::sin(phi);
    model::visit_objects_mut(item, [&](model::Item& each) {
        if (!model::as_group(each)) each.transform = turned(each.transform, k, m, about);
    });
    if (model::as_group(item)) model::update_group_bounds(item);
}

}  // namespace

void set_object_geometry(Editor& editor, gui::Window& window, EditorContext& cx, model::Id id,
                         std::string_view field, double value) {
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_resize),
                [&](doc_format::DocumentState& state) -> EditResult {
                    const model::Id ids[] = {id};
                    if (std::isnan(value) || model::unlocked_ids(state.layout, ids).empty()) return {};
                    const model::Item* item = model::find_layout_item_mut(state.layout, id);
                    const geometry::Rect box = model::item_extent(model::clone_item(*item));
                    if (field == "geo-x") {
                        model::move_items(state.layout, ids, value - box.x0, 0.0);
                    } else if (field == "geo-y") {
                        model::move_items(state.layout, ids, 0.0, value - box.y0);
                    } else if (field == "geo-w" || field == "geo-h") {
                        model::set_item_size(state.layout, id, field == "geo-w", value);
                    }
                    return {};
                });
}

void set_object_turn(Editor& editor, gui::Window& window, EditorContext& cx, double degrees) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const std::vector<model::Id> selection = tab->history().selection;
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_turn),
                [&](doc_format::DocumentState& state) -> EditResult {
                    for (const model::Id id : model::unlocked_ids(state.layout, selection)) {
                        if (model::Item* item = model::find_layout_item_mut(state.layout, id))
                            turn_item(*item, degrees);
                    }
                    return {};
                });
}

}  // namespace quirel_app::editor

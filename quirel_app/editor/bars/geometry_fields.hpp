#pragma once

#include "gui/element.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::bars {

// The angle of a transform's turn, in degrees.
double turn_degrees(const layout::model::Item& item);

// How the fields sit: in one row in the context bar, two to a row in the inspector's narrower column.
enum class GeometryFit { OneRow, TwoColumns };

// "geo-x", "geo-y", "geo-w", "geo-h" and "geo-rot" for one item: its page box in the document's unit
// (millimetres without a document) and its turn.
gui::AnyElement geometry_fields(Editor& editor, const layout::model::Item& item, GeometryFit fit,
                                gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::bars

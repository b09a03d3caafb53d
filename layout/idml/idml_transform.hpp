#pragma once

#include <pugixml.hpp>

#include "geometry/affine.hpp"
#include "layout/model/item.hpp"

namespace layout::idml {

// The element's ItemTransform, the identity when absent or unusable.
geometry::Affine idml_item_transform(pugi::xml_node element);

// M after the item's transform; a group passes M down to its members and takes their union as bounds.
void transform_idml_item(layout::model::Item& item, const geometry::Affine& m);

// The union of the members' boxes, all zero without members.
geometry::Rect union_of_boxes(const std::vector<layout::model::Item>& items);

// The inverse, the identity when the transform has none.
geometry::Affine inverse_or_identity(const geometry::Affine& t);

}  // namespace layout::idml

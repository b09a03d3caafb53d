#pragma once

#include <pugixml.hpp>

#include <expected>
#include <optional>
#include <vector>

#include "geometry/affine.hpp"
#include "layout/idml/idml_error.hpp"
#include "layout/idml/idml_read_state.hpp"

namespace layout::idml {

inline constexpr std::uint64_t kMaxItems = 200'000;

// The page items among the element's children that the reader would read, group members included.
std::uint64_t count_idml_page_items(pugi::xml_node element);

// Reads the element when it is a page item, group members included, in spread coordinates under
// `parent`.
std::expected<void, IdmlError> read_idml_page_item(IdmlReadState& state, pugi::xml_node element,
                                                   const geometry::Affine& parent,
                                                   std::vector<layout::model::Item>& out);

// Reads the page items among the element's children, in spread coordinates under `parent`.
std::expected<void, IdmlError> read_idml_page_items(IdmlReadState& state, pugi::xml_node element,
                                                    const geometry::Affine& parent,
                                                    std::vector<layout::model::Item>& out);

// The picture a rectangle holds: appends its asset and gives the frame, none without a picture element.
std::optional<layout::model::ImageFrame> read_idml_picture(IdmlReadState& state, pugi::xml_node rectangle,
                                                           const geometry::Rect& frame_bounds);

// The outline of an element's PathGeometry in its own coordinates.
geometry::Path read_idml_path_geometry(pugi::xml_node element);

}  // namespace layout::idml

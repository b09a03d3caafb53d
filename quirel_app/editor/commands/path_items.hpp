#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "geometry/path.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::commands {

// The pen path as moves, lines, cubics and a close, relative to `origin`. Only `closed` == 1 closes it,
// and only with three points or more.
geometry::Path pen_points_to_path(std::span<const PenPoint> points, std::uint8_t closed, geometry::Point origin);

// A new path shape: the look given, the layer and name of `source`, framed by the path's tight box.
layout::model::Item new_path_item(layout::model::Id id, const layout::model::Item& source, geometry::Path path,
                                  const layout::model::Appearance& appearance,
                                  std::optional<std::string> style);

}  // namespace quirel_app::editor::commands

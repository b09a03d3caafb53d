#pragma once

#include "geometry/path.hpp"

namespace layout::scene {

// Every subpath traced the other way round; closed ones stay closed.
geometry::Path reversed_subpaths(const geometry::Path& path);

// A closed rectangle, corners clockwise on the page from the top-left.
geometry::Path rectangle_path(const geometry::Rect& rect);

}  // namespace layout::scene

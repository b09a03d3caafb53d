#pragma once

#include <optional>

#include "layout/model/document.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

// An inline colour as it is; a swatch by id (list first, then groups); black CMYK when it is missing.
Color resolve_color(const model::Document& document, const model::ColorRef& reference);

// The scene paint of a document paint drawn over `box` (page coordinates); none for no paint.
std::optional<ScenePaint> paint_to_scene(const model::Document& document, const model::Paint& paint,
                                         const Rect& box);

// A stroke as drawn: none when its width is not finite and above 0 or its paint gives nothing.
std::optional<SceneStroke> stroke_to_scene(const model::Document& document,
                                           const std::optional<model::Paint>& paint, double width,
                                           model::DashStyle dash, const Rect& box);

}  // namespace layout::scene

#pragma once

#include <optional>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/scene/scene.hpp"
#include "text_engine/glyph_outline.hpp"

namespace quirel_app::editor {

// A pen that maps a glyph's outline (font units, y up) onto the page: the glyph at (x, y) of a run of
// `size` points and horizontal scale `h`, slanted by the face's synthetic oblique, then by `run`.
text_engine::PathPen glyph_outline_pen(const text_engine::FontHandleData& face, float size, float h, double x,
                                       double y, const geometry::Affine& run);

// The shapes that replace a text frame: its outline when it shows a fill or stroke, one filled path per
// text colour in the order met, grouped when more than one; none when the scene holds no glyph outline.
// New ids come from the document.
std::optional<layout::model::Item> frame_outlines(layout::model::Document& document,
                                                  const layout::model::Item& frame,
                                                  const std::vector<layout::scene::SceneNode>& nodes);

}  // namespace quirel_app::editor

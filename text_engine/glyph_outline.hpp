#pragma once

#include <cstdint>
#include <optional>

#include "geometry/affine.hpp"
#include "geometry/path.hpp"
#include "text_engine/font_handle.hpp"

namespace text_engine {

// The glyph of a character through the face's cmap; none when unmapped or mapped to glyph 0.
std::optional<std::uint16_t> glyph_for_char(const FontHandle& font, std::uint32_t ch);

// Receives an outline and builds a path, every point mapped by the pen's transform.
class PathPen {
  public:
    explicit PathPen(geometry::Affine transform = geometry::Affine::identity()) : transform_(transform) {}

    void move_to(float x, float y);
    void line_to(float x, float y);
    void quad_to(float cx, float cy, float x, float y);
    void cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void close();

    const geometry::Path& path() const { return path_; }
    geometry::Path take_path() { return std::move(path_); }
    const geometry::Affine& transform() const { return transform_; }

  private:
    geometry::Point map(float x, float y) const {
        return transform_.apply(geometry::Point{static_cast<double>(x), static_cast<double>(y)});
    }

    geometry::Path path_;
    geometry::Affine transform_;
};

// Draws the glyph's unscaled, unhinted outline (font units, y up) from the handle's face into the pen;
// false when the glyph has no outline.
bool draw_glyph_outline(const FontFace& face, std::uint32_t glyph, PathPen& pen);

}  // namespace text_engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "gui/group_extent.hpp"
#include "gui/scene.hpp"

typedef struct _cairo_font_options cairo_font_options_t;

namespace gui {

// One drawing primitive of a scene, or a whole opacity group, with what it draws and where: two
// items with the same key draw the same pixels. Clips are not items but part of every key inside.
struct SceneItem {
    std::uint64_t key = 0;
    std::size_t first = 0, last = 0;  // its primitives, [first, last]
    PixelRect extent;                 // within the open clips and the frame
    // Rasterised as a polygon, which comes out a little different where a clip cuts it: a damaged
    // rectangle that reaches it grows to hold all of it.
    bool whole = false;
    // A lone picture: the picture, where it is drawn, and a key of that place and its clips without the
    // picture, so that a picture replaced in place is told apart from one moved.
    std::shared_ptr<const Image> image;
    Bounds image_bounds;
    std::uint64_t place = 0;
};

// The rows in which two pictures of one size differ, as [first, second); empty when they are the same.
std::pair<int, int> differing_rows(const Image& a, const Image& b);
// The columns, [first, second), outside which those rows are the same: those one drew again from the
// other, else all of them.
std::pair<int, int> differing_columns(const Image& a, const Image& b);

// The items of a scene in painting order.
std::vector<SceneItem> scene_items(const Scene& scene, PixelRect frame, GlyphMasks& glyphs,
                                   const cairo_font_options_t* options);

// A run of a scene's primitives painted by one subtree, its clips balanced. When they were moved
// whole from the last frame's scene and the clips open around them are the same as then, their items
// are the last frame's, found without reading them again.
struct SceneSpan {
    std::size_t first = 0, end = 0;  // its primitives, [first, end)
    // Where they were in the last frame's scene, their items among that frame's and the clips open
    // around them then; none when they were painted anew.
    struct Before {
        std::size_t first = 0;
        std::size_t first_item = 0, end_item = 0;
        std::uint64_t clip = 0;
        PixelRect area;
    };
    std::optional<Before> before;
    // Filled in by scene_items: its items, [first_item, end_item), and the clips open around it; not
    // found when an item reaching over its start (an opacity group around it) took it in.
    bool found = false;
    std::size_t first_item = 0, end_item = 0;
    std::uint64_t clip = 0;
    PixelRect area;
};

// The same, taking the items of spans moved from the last frame (`before` holds that frame's items)
// as they were. `spans` is ordered by first primitive, the outer of two that start together first. The
// items are made in `reused`'s memory, so that a frame reuses what an earlier one spent.
std::vector<SceneItem> scene_items(const Scene& scene, PixelRect frame, GlyphMasks& glyphs,
                                   const cairo_font_options_t* options, std::span<SceneSpan> spans,
                                   const std::vector<SceneItem>& before, std::vector<SceneItem> reused = {});

// The rectangles of the frame whose pixels can differ between a frame drawn from `before` and one
// drawn from `after`: the extents of the items either has that the other lacks in the same order.
// The scene of `before` must still be alive, as pictures, fonts and glyphs are known by address.
std::vector<PixelRect> scene_damage(const std::vector<SceneItem>& before, const std::vector<SceneItem>& after,
                                    PixelRect frame);

// Which parts of each frame to draw again, from the items of the last one.
class FrameDamage {
  public:
    // All of the frame the first time, after forget(), and when its size or scale changed.
    std::vector<PixelRect> next(std::vector<SceneItem> items, PixelRect frame, float scale);
    // The items of the frame last given to next().
    const std::vector<SceneItem>& items() const { return items_; }
    // The list of the frame before, emptied, for the next frame's items to be made in.
    std::vector<SceneItem> take_spent() { return std::exchange(spent_, {}); }
    void forget() { drawn_ = false; }

  private:
    std::vector<SceneItem> items_;
    std::vector<SceneItem> spent_;
    PixelRect frame_;
    float scale_ = 0;
    bool drawn_ = false;
};

}  // namespace gui

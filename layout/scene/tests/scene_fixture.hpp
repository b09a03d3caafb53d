#pragma once

#include <algorithm>
#include <array>

#include "layout/model/document.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/page_raster.hpp"

namespace layout::scene::testing {

using namespace layout::model;
using geometry::ClosePath;
using geometry::LineTo;
using geometry::MoveTo;

inline Layer layer(Id id, std::string name) {
    Layer out;
    out.id = id;
    out.name = std::move(name);
    return out;
}

inline Color rgb(float r, float g, float b) {
    return Process{Rgb{r, g, b}};
}

inline Item rectangle_item(Id id, Rect bounds, std::optional<Paint> fill) {
    Item item;
    item.id = id;
    item.kind = Shape{Rectangle{}};
    item.bounds = bounds;
    item.appearance.fill = std::move(fill);
    return item;
}

inline Paint solid(Color color, float tint = 1.0f) {
    return Solid{ColorRef{std::move(color)}, tint};
}

// A one-page document of 200 × 100 points without bleed, holding `items`.
inline Document page_with(std::vector<Item> items) {
    Document document;
    document.setup.width = 200;
    document.setup.height = 100;
    document.setup.bleed = Insets{};
    Page page;
    page.items = std::move(items);
    document.pages.push_back(std::move(page));
    return document;
}

inline PageScene scene_of(const Document& document, bool exporting = false) {
    return draw_page_items(document, NoFrameText{}, 0, exporting);
}

// The page rendered one pixel per point, straight RGBA.
struct Raster {
    PageImage image;
    std::array<int, 4> at(int x, int y) const {
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline Raster rasterise(const PageScene& scene) {
    RasterCache cache;
    return Raster{
        render_page_image(scene, cache, static_cast<std::uint32_t>(std::max(scene.width, scene.height)))};
}

}  // namespace layout::scene::testing

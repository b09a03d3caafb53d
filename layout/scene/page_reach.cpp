#include "layout/scene/page_reach.hpp"

#include <optional>
#include <type_traits>
#include <variant>

#include "layout/scene/page_raster.hpp"
#include "layout/scene/scene_rasterizer.hpp"

namespace layout::scene {

namespace {

// Items may lie on the pasteboard round a page; past this they are not drawn.
constexpr double kPasteboardReach = 2000.0;

void unite_nodes(const SceneNode& node, Rect& reach) {
    std::visit(
        [&](const auto& n) {
            using T = std::decay_t<decltype(n)>;
            std::optional<Rect> box;
            if constexpr (std::is_same_v<T, PathNode>) {
                box = path_node_box(n);
            } else if constexpr (std::is_same_v<T, GlyphRunNode>) {
                if (const auto run = glyph_run_box(n)) box = n.transform.apply(*run);
            } else if constexpr (std::is_same_v<T, PictureNode>) {
                box = n.placement.apply(picture_node_box());
            } else if constexpr (std::is_same_v<T, GroupNode>) {
                // A group draws only where its children do; its clip only takes away.
                for (const SceneNode& child : n.children) unite_nodes(child, reach);
            }
            if (box) reach = reach.united(*box);
        },
        node);
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

Rect undrawn_reach(const PageScene& outline, bool clip_to_page) {
    return clip_to_page ? Rect{0.0, 0.0, outline.width, outline.height}
                        : outline.bleed_box.inflated(kPasteboardReach);
}

Rect drawn_reach(const PageScene& scene, const PageScene& outline) {
    // The paper is drawn at the scene's own size.
    Rect reach = outline.bleed_box.united(scene.bleed_box).united(Rect{0.0, 0.0, scene.width, scene.height});
    for (const SceneNode& node : scene.nodes) unite_nodes(node, reach);
    reach = reach.inflated(1.0);
    // Never more than before it was drawn: a render that skips the page then draws the same.
    const Rect undrawn = undrawn_reach(outline, false);
    return within(reach, undrawn) ? reach : undrawn;
}

Rect page_reach(const PlacedPage& page, bool clip_to_page) {
    if (!page.scene && page.cell && !clip_to_page && page.cell->drawn()) return page.cell->reach();
    const PageScene& outline = page.scene ? *page.scene : page.cell->outline();
    return undrawn_reach(outline, clip_to_page);
}

}  // namespace layout::scene

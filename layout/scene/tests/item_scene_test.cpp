#include "layout/scene/item_scene.hpp"

#include <gtest/gtest.h>

#include "scene_fixture.hpp"

namespace layout::scene {
namespace {

using namespace testing;

std::size_t count_nodes(const std::vector<SceneNode>& nodes) {
    return nodes.size();
}

TEST(DrawPageItems, SkipsHiddenItemsAndLayersAndSortsByLayer) {
    Document document = page_with({});
    document.layers = {layer(1, "back"), layer(2, "front"), layer(3, "off"), layer(4, "proof")};
    document.layers[2].visible = false;
    document.layers[3].printable = false;
    std::vector<Item> items;
    const auto add = [&](Id id, Id layer, bool hidden = false) {
        Item item = rectangle_item(id, {0, 0, 10, 10}, solid(rgb(1, 0, 0)));
        item.layer = layer;
        item.hidden = hidden;
        items.push_back(item);
    };
    add(10, 2);
    add(11, 99);  // unknown layer: drawn after all known ones
    add(12, 1);
    add(13, 1, true);
    add(14, 3);
    add(15, 4);
    document.pages.make_mut(0).items = items;

    const auto ids_of = [](const PageScene& scene) {
        std::vector<double> xs;
        for (const SceneNode& n : scene.nodes) xs.push_back(std::get<PathNode>(n).path.size());
        return xs.size();
    };
    EXPECT_EQ(ids_of(scene_of(document)), 4u);        // 12, 15, 10, 11
    EXPECT_EQ(ids_of(scene_of(document, true)), 3u);  // the proof layer does not print

    std::vector<PageDisplayItem> entries = page_display_items(document, 0);
    sort_items_by_layer(entries, document);
    std::vector<Id> order;
    for (const auto& e : entries) order.push_back(e.item->id);
    EXPECT_EQ(order, (std::vector<Id>{12, 13, 10, 14, 15, 11}));
}

TEST(DrawPageItems, SortIsStableBeyondTwentyEntries) {
    Document document = page_with({});
    document.layers = {layer(1, "a"), layer(2, "b")};
    std::vector<Item> items;
    for (Id i = 0; i < 21; ++i) {
        Item item = rectangle_item(i, {0, 0, 1, 1}, std::nullopt);
        item.layer = i % 2 ? 1 : 2;
        items.push_back(item);
    }
    document.pages.make_mut(0).items = items;
    std::vector<PageDisplayItem> entries = page_display_items(document, 0);
    sort_items_by_layer(entries, document);
    std::vector<Id> order;
    for (const auto& e : entries) order.push_back(e.item->id);
    std::vector<Id> expected;
    for (Id i = 1; i < 21; i += 2) expected.push_back(i);
    for (Id i = 0; i < 21; i += 2) expected.push_back(i);
    EXPECT_EQ(order, expected);
}

TEST(DrawPageItems, BleedBoxSwapsSidesOnLeftPages) {
    Document document = page_with({});
    document.setup.width = 595;
    document.setup.height = 842;
    document.setup.bleed = Insets{3, 5, 3, 5};
    EXPECT_EQ(scene_of(document).bleed_box, (Rect{-5, -3, 600, 845}));
    document.setup.facing = true;
    document.setup.bleed = Insets{2, 3, 4, 5};
    document.pages.push_back(Page{});
    EXPECT_EQ(draw_page_items(document, NoFrameText{}, 1, false).bleed_box, (Rect{-5, -2, 598, 846}));
}

TEST(ItemScene, OpacityOrBlendWrapsTheItemInOneGroup) {
    struct Case {
        float opacity;
        BlendMode blend;
        bool grouped;
    };
    for (const Case c : {Case{1.0f, BlendMode::Normal, false}, Case{0.999f, BlendMode::Normal, true},
                         Case{1.0f, BlendMode::Multiply, true}}) {
        Item item = rectangle_item(1, {0, 0, 10, 10}, solid(rgb(1, 0, 0)));
        item.appearance.opacity = c.opacity;
        item.appearance.blend = c.blend;
        const PageScene scene = scene_of(page_with({item}));
        ASSERT_EQ(scene.nodes.size(), 1u);
        EXPECT_EQ(std::holds_alternative<GroupNode>(scene.nodes[0]), c.grouped);
        if (c.grouped) {
            EXPECT_EQ(std::get<GroupNode>(scene.nodes[0]).blend, c.blend);
        }
    }
}

Item line_item(double width, Arrowhead end) {
    Item line;
    line.id = 2;
    line.kind = Shape{Line{}};
    line.bounds = {10, 10, 10, 10};
    line.appearance.stroke = Stroke{solid(rgb(0, 0, 0)), width, DashStyle::Solid, Arrowhead::None, end};
    return line;
}

TEST(ItemScene, StrokeWidthRules) {
    struct Case {
        double width;
        std::size_t nodes;
        double drawn;
    };
    for (const Case c : {Case{0, 0, 0}, Case{NAN, 0, 0}, Case{-1, 0, 0}, Case{5000, 1, 1000}}) {
        Item item = rectangle_item(1, {0, 0, 10, 10}, std::nullopt);
        item.appearance.stroke = Stroke{solid(rgb(0, 0, 0)), c.width};
        item.appearance.shadow = Shadow{true, 2, 2, 0, ColorRef{rgb(0, 0, 0)}, 0.5f};
        const PageScene scene = scene_of(page_with({item}));
        // The shadow is drawn only with a stroke, as the rectangle has no fill.
        const std::size_t shadow = c.nodes ? 1 : 0;
        ASSERT_EQ(scene.nodes.size(), c.nodes + shadow) << c.width;
        if (c.nodes) {
            EXPECT_EQ(std::get<PathNode>(scene.nodes.back()).stroke->width, c.drawn);
        }
    }
}

TEST(ItemScene, ArrowheadsOfLines) {
    // A line of length 0 strokes but has no arrowhead.
    EXPECT_EQ(scene_of(page_with({line_item(0.5, Arrowhead::Triangle)})).nodes.size(), 1u);

    Item line = line_item(0.5, Arrowhead::Triangle);
    line.bounds = {0, 10, 50, 10};
    const PageScene scene = scene_of(page_with({line}));
    ASSERT_EQ(scene.nodes.size(), 2u);
    const auto& head = std::get<PathNode>(scene.nodes[1]);
    EXPECT_FALSE(head.stroke);
    const Rect box = *geometry::path_bounds(head.path);
    EXPECT_NEAR(box.x1 - box.x0, 4.0, 1e-9);
    EXPECT_NEAR(box.y1 - box.y0, 3.6, 1e-9);
    EXPECT_NEAR(box.x1, 50.0, 1e-9);
}

TEST(ItemScene, ShadowStepsAddUpToTheShadowOpacity) {
    struct Case {
        double blur;
        std::size_t groups;
        float step;
    };
    for (const Case c : {Case{0.4, 1, 0.5f}, Case{10, 8, 1.0f - std::pow(0.5f, 1.0f / 8.0f)}}) {
        Item item = rectangle_item(1, {0, 0, 40, 40}, solid(rgb(1, 0, 0)));
        item.appearance.shadow = Shadow{true, 100, 0, c.blur, ColorRef{rgb(0, 0, 0)}, 0.5f};
        const PageScene scene = scene_of(page_with({item}));
        ASSERT_EQ(scene.nodes.size(), c.groups + 1);
        for (std::size_t i = 0; i < c.groups; ++i) {
            const auto& g = std::get<GroupNode>(scene.nodes[i]);
            EXPECT_FLOAT_EQ(g.opacity, c.step);
            if (c.groups == 8) {
                ASSERT_EQ(g.children.size(), 2u);
                EXPECT_DOUBLE_EQ(std::get<PathNode>(g.children[1]).stroke->width, 2.0 * (i + 1) * 10.0 / 8.0);
            }
        }
    }
    EXPECT_NEAR(1.0f - std::pow(0.5f, 1.0f / 8.0f), 0.0830f, 5e-5f);
}

TEST(ItemScene, FeatherAndFadeBands) {
    Item item = rectangle_item(1, {0, 0, 10, 30}, solid(rgb(1, 0, 0)));
    item.appearance.feather = 20.0;
    const PageScene feathered = scene_of(page_with({item}));
    ASSERT_EQ(feathered.nodes.size(), 8u);
    // d = min(20, 5): the innermost band is inset by 7 · 5 / 8.
    const auto& inner = std::get<GroupNode>(feathered.nodes[7]);
    EXPECT_FLOAT_EQ(inner.opacity, 1.0f);
    EXPECT_FLOAT_EQ(std::get<GroupNode>(feathered.nodes[0]).opacity, 1.0f / 8.0f);
    EXPECT_NEAR(geometry::path_bounds(*inner.clip)->x0, 7.0 * 5.0 / 8.0, 1e-9);

    item.appearance.fade = Fade{true, 0.2f, 0.8f, 0};
    const PageScene both = scene_of(page_with({item}));
    ASSERT_EQ(both.nodes.size(), 4u);
    EXPECT_EQ(std::get<GroupNode>(std::get<GroupNode>(both.nodes[0]).children[0]).children.size(), 1u);
    EXPECT_EQ(std::get<GroupNode>(both.nodes[0]).children.size(), 4u);
}

TEST(ItemScene, PicturesArePlacedAndClippedOrLeftOut) {
    Document document = page_with({});
    PictureAsset asset;
    asset.id = 5;
    asset.width = 20;
    asset.height = 10;
    asset.data = std::vector<std::uint8_t>{1, 2, 3};
    document.assets.push_back(asset);
    Item picture;
    picture.id = 1;
    picture.kind = ImageFrame{5, ImageFit::Manual, {2, 3}, NAN};
    picture.bounds = {10, 10, 30, 30};
    Item missing = picture;
    missing.id = 2;
    std::get<ImageFrame>(missing.kind).asset = 6;
    missing.appearance.fill = solid(rgb(0, 0, 1));
    missing.link = UrlLink{"https://folvane.example"};
    document.pages.make_mut(0).items = std::vector<Item>{picture, missing};
    const PageScene scene = scene_of(document);
    ASSERT_EQ(scene.nodes.size(), 3u);
    const auto& node = std::get<PictureNode>(scene.nodes[0]);
    EXPECT_EQ(node.placement, (Affine{20, 0, 0, 10, 12, 13}));  // one point per pixel from (x0, y0) + offset
    EXPECT_TRUE(node.clip);
    EXPECT_EQ(node.length, 3u);
    EXPECT_TRUE(std::holds_alternative<PathNode>(scene.nodes[1]));
    EXPECT_EQ(std::get<LinkNode>(scene.nodes[2]).area, (Rect{10, 10, 30, 30}));
}

TEST(FeatherLayers, OpacitiesNestToEvenSteps) {
    std::vector<SceneNode> nodes{PathNode{}};
    const auto groups = feather_layers(nodes, std::vector<Path>(4));
    ASSERT_EQ(groups.size(), 4u);
    float covered = 0.0f;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const float a = std::get<GroupNode>(groups[i]).opacity;
        covered = covered + a * (1.0f - covered);
        EXPECT_NEAR(covered, (i + 1) / 4.0f, 1e-6f);
    }
    EXPECT_EQ(count_nodes(std::get<GroupNode>(groups[0]).children), 1u);
}

}  // namespace
}  // namespace layout::scene

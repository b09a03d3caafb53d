#include <gtest/gtest.h>

#include <vector>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/swatch_remap.hpp"
#include "layout/model/tests/builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;
using geometry::Affine;

const Color red = Process{Rgb{1, 0, 0}};

Document page_with(std::vector<Item> items) {
    Document doc;
    doc.pages.push_back(page_of(std::move(items)));
    doc.next_id = 100;
    return doc;
}

TEST(EditItems, TheIdentityKeepsEveryTransformBitForBitAndOthersApplyAfterTheItemsOwn) {
    Item turned = shape(1);
    turned.bounds = {0, 0, 10, 10};
    turned.transform = Affine{
        0.30901699437494745, 0.9510565162951535, -0.9510565162951535, 0.30901699437494745, 12.125, -7.0625};
    Document doc = page_with({turned});
    const std::vector<Id> ids{1};
    edit_items(doc, ids, Affine::identity());
    EXPECT_EQ(find_item(*doc.pages[0].items, 1)->transform, turned.transform);

    // The item's own transform first, then the edit: (1, 0) goes to (6, 0), then doubles.
    Item shifted = shape(2);
    shifted.bounds = {0, 0, 10, 10};
    shifted.transform = Affine::translate(5, 0);
    Document other = page_with({shifted});
    const std::vector<Id> second{2};
    edit_items(other, second, Affine::scale(2, 1));
    const Affine result = find_item(*other.pages[0].items, 2)->transform;
    EXPECT_EQ(result.apply(geometry::Point{1, 0}), (geometry::Point{12, 0}));
}

TEST(RemapPaintSwatches, OnlySwatchReferencesChange) {
    const SwatchMapping plus_ten = [](std::uint64_t id) { return id + 10; };
    Paint gradient = Gradient{GradientKind::Linear, 0, {GradientStop{0, red}, GradientStop{1, SwatchRef{7}}}};
    remap_paint_swatches(gradient, plus_ten);
    EXPECT_EQ(
        gradient,
        (Paint{Gradient{GradientKind::Linear, 0, {GradientStop{0, red}, GradientStop{1, SwatchRef{17}}}}}));

    Paint solid = Solid{SwatchRef{3}, 0.5f};
    remap_paint_swatches(solid, plus_ten);
    EXPECT_EQ(solid, (Paint{Solid{SwatchRef{13}, 0.5f}}));
    for (Paint left : {Paint{Solid{red}}, Paint{NoPaint{}}}) {
        const Paint before = left;
        remap_paint_swatches(left, plus_ten);
        EXPECT_EQ(left, before);
    }

    // Fill and stroke of the item and of what it groups.
    Item child = shape(2);
    child.appearance.stroke = Stroke{Solid{SwatchRef{4}}};
    Item group_item = group(1, {child});
    group_item.appearance.fill = Solid{SwatchRef{5}};
    remap_item_swatches(group_item, plus_ten);
    EXPECT_EQ(group_item.appearance.fill, (Paint{Solid{SwatchRef{15}}}));
    EXPECT_EQ(std::get<Group>(group_item.kind).items[0].appearance.stroke->paint,
              (Paint{Solid{SwatchRef{14}}}));
}

}  // namespace
}  // namespace layout::model

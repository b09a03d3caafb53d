#include <gtest/gtest.h>

#include <cmath>

#include "gui/layout_engine.hpp"

namespace gui {
namespace {

// Text-like content: words of 10 px on lines of 12 px, wrapped at the width it is offered.
Size words(int count, std::optional<float> width) {
    const int per_line = width ? std::max(1, static_cast<int>(std::floor((*width + 2) / 12)))
                               : count;  // 10 px words, 2 px spaces
    const int lines = (count + per_line - 1) / per_line;
    const int widest = std::min(count, per_line);
    return {static_cast<float>(widest * 12 - 2), static_cast<float>(lines * 12)};
}

MeasureFn measure_words(int count) {
    return [count](std::optional<float> known_w, std::optional<float>, std::optional<float> avail_w,
                   std::optional<float>) { return words(count, known_w ? known_w : avail_w); };
}

// Nodes are reused from frame to frame: a reused one must not keep the measure, children or cached
// sizes of the node it was before.
TEST(LayoutEngine, ANodeReusedInTheNextFrameStartsClean) {
    LayoutEngine engine;
    LayoutStyle column;
    column.direction = FlexDirection::Column;
    column.align_items = Align::Start;
    const LayoutId text = engine.add_measured({}, measure_words(5));
    const LayoutId extra = engine.add({}, {});
    engine.compute(engine.add(column, std::vector<LayoutId>{text, extra}), {400, 300}, 16);
    ASSERT_FLOAT_EQ(engine.bounds(text).size.width, 58);

    engine.clear();
    const LayoutId empty = engine.add({}, {});
    const LayoutId root = engine.add(column, std::vector<LayoutId>{empty});
    engine.compute(root, {400, 300}, 16);
    EXPECT_EQ(engine.size(), 2u);
    EXPECT_FLOAT_EQ(engine.bounds(empty).size.width, 0);
    EXPECT_FLOAT_EQ(engine.bounds(empty).size.height, 0);
    EXPECT_FLOAT_EQ(engine.bounds(root).size.width, 400);
}

TEST(LayoutEngine, MeasuredTextWrapsToTheWidthItGetsAndShrinksToItsLongestWord) {
    LayoutEngine engine;
    LayoutStyle column;
    column.direction = FlexDirection::Column;
    column.align_items = Align::Start;
    const LayoutId short_text = engine.add_measured({}, measure_words(3));
    const LayoutId long_text = engine.add_measured({}, measure_words(20));
    LayoutStyle row;
    LayoutStyle fixed;
    fixed.width = px(200);
    fixed.height = px(10);
    fixed.shrink = 0;
    const LayoutId fixed_box = engine.add(fixed, {});
    const LayoutId squeezed = engine.add_measured({}, measure_words(5));
    const LayoutId row_box = engine.add(row, std::vector<LayoutId>{fixed_box, squeezed});
    LayoutStyle root_style;
    root_style.direction = FlexDirection::Column;
    root_style.align_items = Align::Start;
    const LayoutId root = engine.add(root_style, std::vector<LayoutId>{short_text, long_text, row_box});
    engine.compute(root, {100, 400}, 16);
    EXPECT_EQ(engine.bounds(short_text).size, (Size{34, 12}));
    EXPECT_EQ(engine.bounds(long_text).size, (Size{94, 36})) << "wraps at the 100 px it is offered";
    // A text item shrinks to its min-content, the longest word, and wraps there.
    EXPECT_EQ(engine.bounds(squeezed).size.width, 10);
    EXPECT_EQ(engine.bounds(squeezed).size.height, 60);
}

TEST(LayoutEngine, RemsDisplayNoneAndContentSizeForScrolling) {
    LayoutEngine engine;
    LayoutStyle box;
    box.width = rems(2);
    box.height = rems(1.5f);
    box.shrink = 0;
    LayoutStyle gone = box;
    gone.display = Display::None;
    LayoutStyle tall;
    tall.height = px(200);
    tall.shrink = 0;
    const LayoutId a = engine.add(box, {});
    const LayoutId b = engine.add(gone, {});
    const LayoutId c = engine.add(tall, {});
    LayoutStyle scroller;
    scroller.direction = FlexDirection::Column;
    scroller.overflow_y = Overflow::Scroll;
    scroller.padding.bottom = px(8);
    const LayoutId root = engine.add(scroller, std::vector<LayoutId>{a, b, c});
    engine.compute(root, {300, 100}, 20);
    EXPECT_EQ(engine.bounds(a).size, (Size{40, 30}));
    EXPECT_EQ(engine.bounds(b).size, (Size{0, 0}));
    EXPECT_EQ(engine.bounds(c).origin.y, 30);
    EXPECT_EQ(engine.bounds(root).size, (Size{300, 100}));
    EXPECT_EQ(engine.content_size(root).height, 238) << "children and the bottom padding reach past the box";
}

// Items sized by their own width: shrinking stops at each one's content minimum (a 90 px word, or
// a 10 px one), and growing never asks for it.
TEST(LayoutEngine, SizedItemsShrinkToTheirContentMinimumAndGrowFreely) {
    struct Case {
        const char* name;
        float container;
        bool grow;
        bool first_is_one_long_word;  // else four short words, as the second always is
        float first, second;
    };
    const Case cases[] = {
        {"both shrink, the long word stops at 90", 150, false, true, 90, 60},
        {"both shrink within their minimums", 150, false, false, 75, 75},
        {"room left over, nothing shrinks", 300, false, true, 100, 100},
        {"growing", 300, true, true, 150, 150},
    };
    const MeasureFn long_word = [](std::optional<float>, std::optional<float>, std::optional<float>,
                                   std::optional<float>) {
        return Size{90, 12};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutEngine engine;
        LayoutStyle item;
        item.width = px(100);
        item.height = px(20);
        if (c.grow) item.grow = 1;
        const LayoutId first =
            engine.add_measured(item, c.first_is_one_long_word ? long_word : measure_words(4));
        const LayoutId second = engine.add_measured(item, measure_words(4));
        LayoutStyle row;
        row.width = px(c.container);
        const LayoutId root = engine.add(row, std::vector<LayoutId>{first, second});
        engine.compute(root, {400, 100}, 16);
        EXPECT_FLOAT_EQ(engine.bounds(first).size.width, c.first);
        EXPECT_FLOAT_EQ(engine.bounds(second).size.width, c.second);
    }
}

}  // namespace
}  // namespace gui

#include "layout/compose/story_frame_boxes.hpp"

#include <gtest/gtest.h>

namespace layout::compose {
namespace {

model::Item text_frame(model::Id id, model::Rect bounds) {
    model::Item item;
    item.id = id;
    item.kind = model::TextFrame{};
    item.bounds = bounds;
    return item;
}

TEST(StoryFrameBoxes, SkipsWhatTakesNoTextAndInsetsTheRest) {
    std::vector<model::Item> items{text_frame(1, {0, 0, 100, 200}), text_frame(2, {0, 0, 100, 200}),
                                   text_frame(3, {10, 10, 50, 40}), model::Item{}};
    items[1].hidden = true;
    items[3].id = 4;
    items[3].kind = model::ImageFrame{};
    items[2].style = "padded";
    items[2].transform = model::Affine{1, 0, 0, 1, 5, 6};
    std::get<model::TextFrame>(items[2].kind).auto_height = true;
    model::Appearance padded;
    padded.inset = model::Insets{50, 5, 50, 100};
    const std::vector<model::ObjectStyle> styles{{"padded", "Padded", std::nullopt, padded}};
    model::FrameLookup lookup;
    for (std::size_t i = 0; i < items.size(); ++i) lookup[items[i].id] = {i + 1, &items[i]};

    const auto boxes = story_frame_boxes(styles, lookup, {1, 2, 4, 3, 77}, true);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].frame, 1u);
    EXPECT_EQ(boxes[0].content, (model::Rect{0, 0, 100, 200}));
    EXPECT_EQ(boxes[1].frame, 3u);
    EXPECT_EQ(boxes[1].page_index, 3u);
    EXPECT_EQ(boxes[1].content, (model::Rect{15, 60, 15, 60}));  // the inset is larger than the frame
    EXPECT_EQ(boxes[1].bounds_bottom, 40.0);
    EXPECT_EQ(boxes[1].transform, (model::Affine{1, 0, 0, 1, 5, 6}));
    EXPECT_TRUE(boxes[1].auto_height);
    EXPECT_TRUE(boxes[1].from_template);
    EXPECT_EQ(boxes[1].item, &items[2]);
    EXPECT_FALSE(boxes[1].path);
}

TEST(StoryFrameBoxes, TextPathLimitsAndChainLength) {
    model::Item item = text_frame(1, {0, 0, 100, 0});
    item.frame_shape = model::Line{};
    std::get<model::TextFrame>(item.kind).path = model::PathText{1.5, false, 5000.0};
    model::FrameLookup lookup{{1, {0, &item}}};
    const auto boxes = story_frame_boxes({}, lookup, {1}, false);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(boxes[0].path);
    EXPECT_DOUBLE_EQ(boxes[0].path->start_distance, 100.0);  // the end of the path
    EXPECT_EQ(boxes[0].path->shift, 1000.0);

    std::vector<model::Id> many(25000, 1);
    EXPECT_EQ(story_frame_boxes({}, lookup, many, false).size(), 20000u);
}

}  // namespace
}  // namespace layout::compose

#include "layout/model/frame_boxes.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

TEST(ChainTextFrames, SkipsMissingHiddenAndOtherItems) {
    Item first = text_frame(1, 9);
    Item hidden = text_frame(2, 9);
    hidden.hidden = true;
    Item third = text_frame(3, 9);
    Item image = picture(4, std::nullopt);
    const FrameLookup lookup = {{1, {0, &first}}, {2, {0, &hidden}}, {3, {1, &third}}, {4, {1, &image}}};
    const auto frames = chain_text_frames(lookup, {1, 2, 4, 5, 3});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].item->id, 1u);
    EXPECT_EQ(frames[1].item->id, 3u);
    EXPECT_EQ(frames[1].page, 1u);
}

TEST(ChainTextFrames, TakesOnlyTheFirstIdsOfALongChain) {
    Item frame = text_frame(1, 9);
    const FrameLookup lookup = {{1, {0, &frame}}};
    EXPECT_EQ(chain_text_frames(lookup, std::vector<Id>(25000, 1)).size(), kMostChainFrames);
}

TEST(ContentRect, InsetNeverTurnsTheBoxInsideOut) {
    EXPECT_EQ(content_rect({0, 0, 100, 50}, {5, 10, 5, 10}), (Rect{10, 5, 90, 45}));
    EXPECT_EQ(content_rect({0, 0, 100, 50}, {40, 80, 40, 80}), (Rect{80, 40, 80, 40}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Rect r = content_rect({0, 0, 100, 50}, {0, nan, 0, 0});
    EXPECT_TRUE(std::isnan(r.x0));
    EXPECT_EQ(r.x1, 100);
}

TEST(TextPathPlacement, LimitsStartAndShiftAndFollowsTheTransform) {
    Item frame = text_frame(1, 9);
    frame.bounds = {0, 0, 10, 10};
    frame.transform = Affine::translate(100, 0);
    const TextPathPlacement placement = text_path_placement(frame, PathText{1.5, false, 5000});
    EXPECT_EQ(placement.start, 1.0);
    EXPECT_EQ(placement.shift, 1000.0);
    EXPECT_EQ(geometry::path_bounds(placement.outline), (Rect{100, 0, 110, 10}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TextPathPlacement unset = text_path_placement(frame, PathText{nan, false, -nan});
    EXPECT_EQ(unset.start, 0.0);
    EXPECT_EQ(unset.shift, 0.0);
}

TEST(TextPathPlacement, FlipRunsTheOutlineTheOtherWay) {
    Item frame = text_frame(1, 9);
    frame.frame_shape = Shape{Line{}};
    frame.bounds = {0, 0, 10, 20};
    const geometry::Path forward = text_path_placement(frame, PathText{0, false, 0}).outline;
    const geometry::Path back = text_path_placement(frame, PathText{0, true, 0}).outline;
    EXPECT_EQ(geometry::end_point(forward.front()), (Point{0, 0}));
    EXPECT_EQ(geometry::end_point(back.front()), (Point{10, 20}));
    EXPECT_EQ(geometry::end_point(back.back()), (Point{0, 0}));
    const geometry::Path closed = {geometry::MoveTo{{0, 0}}, geometry::QuadTo{{5, 5}, {10, 0}},
                                   geometry::CurveTo{{8, 1}, {2, 1}, {0, 0}}, geometry::ClosePath{}};
    EXPECT_EQ(reversed_path(reversed_path(closed)), closed);
}

}  // namespace
}  // namespace layout::model

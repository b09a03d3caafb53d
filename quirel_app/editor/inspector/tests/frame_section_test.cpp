#include <gtest/gtest.h>

#include "quirel_app/editor/inspector/tests/object_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

struct FrameSection : ObjectFixture {
    FrameSection() { shown = Shown::Frame; }
    const model::TextFrame& frame(model::Id id) { return *model::as_text_frame(item(id)); }
};

TEST_F(FrameSection, OnlyTextFramesHaveOneAndAPathFrameOnlyAlongTheShape) {
    model::Item picture = box(1, {0, 0, 50, 50});
    picture.kind = model::ImageFrame{};
    for (const model::Item& other : {picture, box(1, {0, 0, 5, 5}), group_of(1, {text_frame(2)})}) {
        open_with({other});
        EXPECT_FALSE(has("frame-cols-0"));
        EXPECT_FALSE(has("path-start-field"));
    }
    model::Item on_path = text_frame(1);
    std::get<model::TextFrame>(on_path.kind).path = model::PathText{};
    open_with({on_path});
    EXPECT_TRUE(has("path-start-field") && has("path-lift-field") && has("path-flip"));
    EXPECT_FALSE(has("frame-cols-0"));
    EXPECT_FALSE(has("wrap-mode-0"));
    for (const auto& [typed, stored] : {std::pair{"120", 1.0}, {"-5", 0.0}, {"40", 0.4}}) {
        type_into("path-start", typed);
        EXPECT_EQ(frame(1).path->start, stored) << typed;
    }
    type_into("path-lift", "-2000");
    EXPECT_EQ(frame(1).path->shift, -1000.0);
    click("path-flip");
    EXPECT_TRUE(frame(1).path->flip);
    EXPECT_EQ(last_label(), "Frame");
}

TEST_F(FrameSection, EvenColumnsShowWithTwoColumnsInTheSimpleMode) {
    open_with({text_frame(1)});
    EXPECT_TRUE(selected("frame-cols-0"));
    EXPECT_FALSE(has("frame-balance"));
    EXPECT_TRUE(has("wrap-mode-0"));
    click("frame-cols-1");
    EXPECT_EQ(frame(1).columns, 2);
    EXPECT_TRUE(has("frame-balance"));
    click("frame-balance");
    EXPECT_TRUE(frame(1).balance);
    click("frame-auto");
    EXPECT_TRUE(frame(1).auto_height);
    click("frame-vertical-3");
    EXPECT_EQ(frame(1).vertical, model::VerticalAlign::Justify);
}

TEST_F(FrameSection, LengthsInTheDocumentsUnit) {
    open_with({text_frame(1)});
    set_units(doc_format::Units::Centimetres);
    type_into("frame-gutter", "50");
    EXPECT_EQ(frame(1).gutter, 1000.0);
    type_into("frame-inset", "1");
    EXPECT_NEAR(look(1).inset->top, 28.346456692913385, 1e-9);
    EXPECT_NEAR(look(1).inset->right, 28.346456692913385, 1e-9);
}

}  // namespace
}  // namespace quirel_app::editor::testing

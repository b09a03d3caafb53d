#include <gtest/gtest.h>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/look_click.hpp"
#include "quirel_app/editor/canvas/tests/press_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using testing::PressTest;

model::Run sized_run(std::string text, float size, std::optional<std::string> style = std::nullopt) {
    model::Run r;
    r.text = std::move(text);
    r.style = std::move(style);
    model::CharProps props;
    props.size = size;
    r.props = props;
    return r;
}

// Box 10 gets a look of its own; text frame 16 (story 32) holds styled text; frame 14's story 30 starts with
// a paragraph of no style whose only run is empty.
struct LookClick : PressTest {
    void SetUp() override {
        PressTest::SetUp();
        doc_format::DocumentState state = testing::press_state();
        model::Document& d = state.layout;
        model::Item& box = d.pages.make_mut(0).items.make_mut()[0];
        box.appearance.fill = model::Solid{model::Color{model::Rgb{1, 0, 0}}, 1};
        box.appearance.stroke = model::Stroke{model::NoPaint{}, 3, model::DashStyle::Dashed, {}, {}};
        box.appearance.opacity = 0.5f;
        box.appearance.corner_radius = 4;
        model::Item& group = d.pages.make_mut(0).items.make_mut()[3];
        group.appearance.opacity = 0.25f;
        model::Item& picture = d.pages.make_mut(0).items.make_mut()[1];
        picture.appearance.blend = model::BlendMode::Multiply;
        d.pages.make_mut(0).items.make_mut().push_back(testing::text_frame(16, 32, {300, 650, 400, 700}));
        model::Story styled;
        styled.id = 32;
        styled.frames = {16};
        model::Para para;
        para.style = "body";
        para.props->indent_left = 12;
        para.runs = {sized_run("styled", 9, "em")};
        styled.blocks = {para, para};
        d.stories.push_back(base::Cow<model::Story>(styled));
        model::Para empty;
        empty.runs = {sized_run("", 20)};
        model::find_story_mut(d, 30)->blocks.make_mut(0) = empty;
        open(state);
    }
    void click(double x, double y) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { apply_look_click(e, w, cx, x, y); });
    }
    const model::Document& document() { return tab().history().current_state().layout; }
    const model::Item& item(model::Id id) { return *find_document_item(document(), id); }
    const model::Para& para(model::Id story, std::size_t block = 0) {
        return std::get<model::Para>(model::find_story(document(), story)->blocks[block]);
    }
    std::size_t steps() { return tab().history().steps.size(); }
};

TEST_F(LookClick, TheClickedItemKeepsItsLookAndTheOthersTakeIt) {
    const model::Item before = item(10);
    select({10, 11});
    click(150, 150);
    ASSERT_EQ(tab().history().steps.back().label.text(), "Look");
    EXPECT_EQ(item(10), before);
    const model::Appearance& look = item(11).appearance;
    EXPECT_EQ(look.fill, before.appearance.fill);
    EXPECT_EQ(look.stroke, before.appearance.stroke);
    EXPECT_EQ(look.opacity, 0.5f);
    EXPECT_EQ(look.corner_radius, 4);
    EXPECT_EQ(look.blend, model::BlendMode::Multiply);  // not part of the look
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{10, 11}));
}

TEST_F(LookClick, AGroupPassesTheLookToItsDescendantsAndKeepsItsOwn) {
    select({13, 10});
    click(150, 150);
    EXPECT_EQ(item(13).appearance.opacity, 0.25f);
    for (const model::Id child : {131, 132}) EXPECT_EQ(item(child).appearance.corner_radius, 4) << child;
}

TEST_F(LookClick, AShapeAsSourceChangesTheAppearanceAndNoText) {
    const model::Para before = para(32);
    select({10, 16});
    click(150, 150);
    EXPECT_EQ(item(16).appearance.corner_radius, 4);
    EXPECT_EQ(para(32), before);
}

TEST_F(LookClick, AnEmptyFirstParagraphGivesItsFirstRunAndANoneStyleClearsTheTargets) {
    select({14, 16});
    click(350, 350);
    for (const std::size_t block : {0u, 1u}) {
        const model::Para& p = para(32, block);
        EXPECT_EQ(p.style, std::nullopt);
        EXPECT_EQ(p.props->indent_left, std::nullopt);
        ASSERT_EQ(p.runs.size(), 1u);
        EXPECT_EQ(p.runs[0].style, std::nullopt);
        EXPECT_EQ(p.runs[0].props->size, 20.0f);
        EXPECT_EQ(p.runs[0].text, "styled");
    }
}

TEST_F(LookClick, ATextFrameGivesItsFirstRunWithText) {
    select({16, 14});
    click(350, 675);
    const model::Para& p = para(30);
    EXPECT_EQ(p.style, "body");
    EXPECT_EQ(p.props->indent_left, 12.0f);
    EXPECT_EQ(p.runs[0].style, "em");
    EXPECT_EQ(p.runs[0].props->size, 9.0f);
}

TEST_F(LookClick, NothingIsCommittedWithoutAnotherItemOrOnEmptyCanvas) {
    const std::size_t before = steps();
    select({10});
    click(150, 150);
    select({10, 11});
    click(250, 250);  // nothing there
    EXPECT_EQ(steps(), before);
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit

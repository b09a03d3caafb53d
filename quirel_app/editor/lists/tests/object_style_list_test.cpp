#include <gtest/gtest.h>

#include "layout/compose/object_style.hpp"
#include "quirel_app/editor/lists/object_style_list.hpp"
#include "quirel_app/editor/lists/tests/lists_fixture.hpp"
#include "quirel_app/editor/look/appearance.hpp"

namespace quirel_app::editor::lists {
namespace {

using testing::ListFixture;

model::ObjectStyle object_style(std::string id, std::optional<std::string> based_on = std::nullopt) {
    model::ObjectStyle style;
    style.id = id;
    style.name = std::move(id);
    style.based_on = std::move(based_on);
    return style;
}

// Styles "red" (a red fill, a 3 pt radius) and "child" based on it; item 10 uses "red", the member 13
// of group 12 uses "child", item 11 none.
doc_format::DocumentState styled() {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Document& d = state.layout;
    d.styles.objects.clear();
    model::ObjectStyle red = object_style("red");
    red.appearance.fill = model::Solid{.color = model::SwatchRef{7}, .tint = 1.0f};
    red.appearance.corner_radius = 3.0;
    d.styles.objects.push_back(red);
    model::ObjectStyle child = object_style("child", "red");
    child.appearance.opacity = 0.5f;
    d.styles.objects.push_back(child);
    (*model::find_layout_item_mut(d, 10)).style = "red";
    (*model::find_layout_item_mut(d, 13)).style = "child";
    return state;
}

TEST(DeleteObjectStyle, ItsFramesKeepTheirLookAndDependantsLoseTheLink) {
    model::Document d = styled().layout;
    const model::Document before = d;
    delete_object_style(d, "red");
    ASSERT_EQ(d.styles.objects.size(), 1u);
    EXPECT_EQ(d.styles.objects[0].based_on, std::nullopt);
    EXPECT_EQ(d.styles.objects[0].appearance, before.styles.objects[1].appearance);
    const model::Item& item = *find_document_item(d, 10);
    EXPECT_EQ(item.style, std::nullopt);
    EXPECT_EQ(layout::compose::resolve_object_style(d.styles.objects, item),
              layout::compose::resolve_object_style(before.styles.objects, *find_document_item(before, 10)));
    model::Shadow off = default_shadow();
    off.on = false;
    EXPECT_EQ(item.appearance.shadow, off);
    EXPECT_EQ(off.x, 4.0);
    EXPECT_EQ(off.blur, 6.0);
    EXPECT_FLOAT_EQ(off.opacity, 0.6f);
    EXPECT_EQ(find_document_item(d, 13)->style, "child") << "a member using another style keeps it";
}

TEST(DeleteObjectStyle, InsideGroupsToo) {
    model::Document d = styled().layout;
    delete_object_style(d, "child");
    const model::Item& member = *find_document_item(d, 13);
    EXPECT_EQ(member.style, std::nullopt);
    EXPECT_EQ(member.appearance.opacity, 0.5f);
    EXPECT_EQ(member.appearance.corner_radius, 3.0);
}

struct ObjectStyles : ListFixture {
    void SetUp() override { open(styled()); }
};

TEST_F(ObjectStyles, ANewStyleGoesToTheFirstSelectedItemOnly) {
    select({11, 10});
    run(on_ostyle_new);
    EXPECT_EQ(last_label(), "Frame style");
    const model::ObjectStyle& made = document().styles.objects.back();
    EXPECT_EQ(made.id, "object-3");
    EXPECT_EQ(made.name, "Frame style 3");
    EXPECT_FALSE(made.appearance.inset.has_value()) << "a shape's style has no inset";
    EXPECT_TRUE(made.appearance.shadow.has_value() && made.appearance.opacity.has_value());
    EXPECT_EQ(find_document_item(document(), 11)->style, "object-3");
    EXPECT_EQ(find_document_item(document(), 10)->style, "red");
}

TEST_F(ObjectStyles, ATextFramesStyleCarriesItsInset) {
    edit([](model::Document& d) { model::find_layout_item_mut(d, 11)->kind = testing::text_frame_of(30); });
    select({11});
    run(on_ostyle_new);
    EXPECT_TRUE(document().styles.objects.back().appearance.inset.has_value());
}

TEST_F(ObjectStyles, RedefineTakesTheItemsLookAndNeedsAStyle) {
    edit([](model::Document& d) { model::find_layout_item_mut(d, 10)->appearance.opacity = 0.25f; });
    select({11});
    const std::size_t before = steps();
    run(on_ostyle_redefine);
    EXPECT_EQ(steps(), before) << "an item without a style adds no step";
    select({10});
    run(on_ostyle_redefine);
    EXPECT_EQ(document().styles.objects[0].appearance.opacity, 0.25f);
    EXPECT_EQ(find_document_item(document(), 10)->appearance.opacity, std::nullopt);
}

TEST_F(ObjectStyles, ApplyingStylesAGroupsMembersAndNeedsASelection) {
    select({});
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_ostyle_row("red", e, w, cx); });
    EXPECT_EQ(steps(), before);
    select({12});
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_ostyle_row("red", e, w, cx); });
    EXPECT_EQ(find_document_item(document(), 12)->style, std::nullopt);
    EXPECT_EQ(find_document_item(document(), 13)->style, "red");
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_ostyle_delete("gone", e, w, cx); });
    EXPECT_EQ(steps(), before + 1) << "a style that is gone adds no step";
}

}  // namespace
}  // namespace quirel_app::editor::lists

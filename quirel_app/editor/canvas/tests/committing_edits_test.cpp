#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/committing_edits.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using editor::testing::EditorFixture;
using editor::testing::shape;

constexpr doc::UndoText kLabel = &texts::UndoTexts::undo_move;

// Story 30's first paragraph holds "ab", a page number (run 1), then an anchored box 77 (run 2).
doc_format::DocumentState anchored_state(model::Id next_id) {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Run anchored;
    anchored.special = model::RunSpecial{model::AnchoredObject{shape(77)}};
    auto& para = std::get<model::Para>(model::find_story_mut(state.layout, 30)->blocks.make_mut(0));
    para.runs.push_back(anchored);
    state.layout.next_id = next_id;
    return state;
}

struct CommittingEdits : EditorFixture {
    std::size_t steps() { return tab().history().steps.size(); }
    const model::Document& document() { return tab().history().current_state().layout; }
    bool guide(GuideRequest request) {
        return run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            return add_guide(e, kLabel, w, cx, request);
        });
    }
    bool release(std::size_t paragraph, std::size_t run_index, std::size_t page) {
        return run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            return release_anchored_item(e, kLabel, w, cx, {shape(77), 30, paragraph, run_index, page});
        });
    }
};

TEST_F(CommittingEdits, GuidesGoToExistingTargetsOnly) {
    open();
    const std::size_t before = steps();
    EXPECT_FALSE(
        guide({.on_template = true, .right_page = true, .target = 999, .position = 5, .vertical = true}));
    EXPECT_FALSE(guide({.target = 3, .position = 5}));  // page index at the end
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(
        guide({.on_template = true, .right_page = true, .target = 20, .position = 5, .vertical = true}));
    const model::Master& master = *std::ranges::find(document().masters, model::Id{20}, &model::Master::id);
    EXPECT_EQ(master.right.guides, (std::vector<model::Guide>{{5, true}}));
    EXPECT_TRUE(master.left.guides.empty());
    EXPECT_TRUE(guide({.target = 2, .position = 7}));
    EXPECT_EQ(document().pages[2].guides, (std::vector<model::Guide>{{7, false}}));
}

TEST_F(CommittingEdits, ReleasingAnAnchoredObject) {
    open(anchored_state(0));
    const std::size_t before = steps();
    EXPECT_FALSE(release(0, 3, 0));  // run past the end
    EXPECT_FALSE(release(0, 1, 0));  // a page number is not an anchored object
    EXPECT_FALSE(release(0, 2, 3));  // page past the end
    EXPECT_FALSE(release(5, 2, 0));
    EXPECT_EQ(steps(), before);

    EXPECT_TRUE(release(0, 2, 1));
    EXPECT_EQ(document().next_id, 2u);
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{1}));
    EXPECT_EQ(document().pages[1].items->back().id, 1u);
    const auto& para = std::get<model::Para>(model::find_story(document(), 30)->blocks[0]);
    EXPECT_TRUE(std::ranges::none_of(para.runs, [](const model::Run& r) {
        return r.special && std::holds_alternative<model::AnchoredObject>(*r.special);
    }));
}

TEST_F(CommittingEdits, DeletingItemsClearsTheSelection) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10, 13}, cx); });
    const model::Id ids[] = {10, 13};
    EXPECT_TRUE(run(
        [&](Editor& e, gui::Window& w, EditorContext& cx) { return delete_items(e, kLabel, w, cx, ids); }));
    EXPECT_TRUE(std::holds_alternative<model::Absent>(model::locate_item(document(), 13)));
    EXPECT_TRUE(tab().history().selection.empty());
    const model::Id missing[] = {999};
    const std::size_t before = steps();
    EXPECT_FALSE(run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        return delete_items(e, kLabel, w, cx, missing);
    }));
    EXPECT_EQ(steps(), before);
}

TEST(ItemPosition, FromTheCursor) {
    const std::vector<model::Item> items = {shape(7), shape(9), shape(4)};
    auto cursor = items.cbegin();
    const model::Id four_nine[] = {4, 9};
    EXPECT_EQ(item_position(cursor, items.cend(), four_nine), 2u);
    EXPECT_EQ(cursor, items.cend());
    cursor = items.cbegin();
    const model::Id nine[] = {9};
    EXPECT_EQ(item_position(cursor, items.cend(), nine), 1u);
    EXPECT_EQ(cursor, items.cbegin() + 2);
    cursor = items.cbegin();
    const model::Id five[] = {5};
    EXPECT_EQ(item_position(cursor, items.cend(), five), std::nullopt);
    EXPECT_EQ(no_match_reply().text, "Nothing matches; nothing was changed.");
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit

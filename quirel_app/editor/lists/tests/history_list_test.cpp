#include <gtest/gtest.h>

#include "quirel_app/editor/lists/history_list.hpp"
#include "quirel_app/editor/lists/tests/lists_fixture.hpp"

namespace quirel_app::editor::lists {
namespace {

using testing::ListFixture;

// Five steps: the opened state, then four edits, each selecting the item it renamed.
struct History : ListFixture {
    void SetUp() override {
        open();
        for (model::Id id : {10, 11, 13, 21}) {
            select({id});
            edit([&](model::Document& d) { find_layout_item_mut_for(d, id).name = "edited"; });
        }
    }
    static model::Item& find_layout_item_mut_for(model::Document& d, model::Id id) {
        return *model::find_layout_item_mut(d, id);
    }
    void click(std::size_t step) { history_row_action(editor.downgrade())(step, h.window(), h.app); }
};

TEST_F(History, ARowUndoesOrRedoesToItsStepAndTheCurrentRowDoesNothing) {
    ASSERT_EQ(steps(), 5u);
    ASSERT_EQ(tab().history().current_step, 4u);
    const int refreshes = log->refreshes;
    click(1);
    EXPECT_EQ(tab().history().current_step, 1u);
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{11})) << "from before step 2";
    EXPECT_EQ(log->refreshes, refreshes + 1);
    click(1);
    EXPECT_EQ(log->refreshes, refreshes + 1) << "the current row refreshes nothing";
    click(4);
    EXPECT_EQ(tab().history().current_step, 4u);
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{21}));
    EXPECT_EQ(steps(), 5u) << "jumps add no step";
    click(0);
    click(99);
    EXPECT_EQ(tab().history().current_step, 4u) << "past the end: the last step";
}

TEST_F(History, JumpingBackPastATemplatesCreationEndsItsEditing) {
    edit([](model::Document& d) {
        model::Master made;
        made.id = 70;
        d.masters.push_back(made);
    });
    tab().history().edited_template = 70;
    click(2);
    EXPECT_EQ(tab().history().edited_template, std::nullopt);
}

TEST_F(History, NothingDuringACanvasDrag) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture = CanvasGesture{TextSelectGesture{}}; });
    click(0);
    EXPECT_EQ(tab().history().current_step, 4u);
}

}  // namespace
}  // namespace quirel_app::editor::lists

#include <gtest/gtest.h>

#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/lists/template_list.hpp"
#include "quirel_app/editor/lists/tests/lists_fixture.hpp"

namespace quirel_app::editor::lists {
namespace {

using testing::ListFixture;

model::Item text_frame(model::Id id, model::Id story) {
    model::Item item = editor::testing::shape(id);
    item.kind = testing::text_frame_of(story);
    return item;
}

model::Story story(model::Id id) {
    model::Story s;
    s.id = id;
    s.blocks = {editor::testing::paragraph("text")};
    return s;
}

// Template 20 holds a frame of story 40 alone and, in a group, a frame of story 41 that runs on into
// page 0; template 22 is based on 20, and pages 0 and 1 use 20.
doc_format::DocumentState with_templates() {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Document& d = state.layout;
    std::erase_if(d.masters, [](const model::Master& m) { return m.id != 20; });
    model::Item group = editor::testing::shape(50);
    group.kind = model::Group{{text_frame(51, 41)}};
    d.masters[0].left.items = model::ItemList(std::vector{text_frame(52, 40), group});
    model::Master based;
    based.id = 22;
    based.name = "B";
    based.based_on = 20;
    d.masters.push_back(based);
    d.pages.make_mut(0).master = 20;
    d.pages.make_mut(1).master = 20;
    d.pages.make_mut(0).items.make_mut().push_back(text_frame(53, 41));
    d.stories.push_back(base::Cow<model::Story>(story(40)));
    model::Story threaded = story(41);
    threaded.frames = {51, 53};
    d.stories.push_back(base::Cow<model::Story>(threaded));
    return state;
}

TEST(DeleteTemplate, PagesAndDependantsLoseItAndOnlyItsOwnStoriesGo) {
    model::Document d = with_templates().layout;
    EXPECT_FALSE(delete_template(d, 99));
    ASSERT_TRUE(delete_template(d, 20));
    ASSERT_EQ(d.masters.size(), 1u);
    EXPECT_EQ(d.masters[0].based_on, std::nullopt);
    EXPECT_EQ(d.pages[0].master, std::nullopt);
    EXPECT_EQ(d.pages[1].master, std::nullopt);
    EXPECT_EQ(model::find_story(d, 40), nullptr);
    ASSERT_NE(model::find_story(d, 41), nullptr) << "threaded onto a page, it keeps its text";
    EXPECT_EQ(model::find_story(d, 41)->frames, (std::vector<model::Id>{53}));
    EXPECT_NE(find_document_item(d, 53), nullptr);
}

struct Templates : ListFixture {
    void SetUp() override { open(with_templates()); }
    gui::ClickEvent click(int count, bool keyboard = false) {
        gui::ClickEvent event;
        event.click_count = count;
        event.from_keyboard = keyboard;
        return event;
    }
};

TEST_F(Templates, OnlyAMouseDoubleClickOnARowEditsTheTemplate) {
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { on_master_row(20, click(1), e, w, cx); });
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { on_master_row(20, click(2, true), e, w, cx); });
    EXPECT_EQ(tab().history().edited_template, std::nullopt);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { on_master_row(20, click(2), e, w, cx); });
    EXPECT_EQ(tab().history().edited_template, 20u);
}

TEST_F(Templates, DeletingTheEditedTemplateReturnsToThePagesInOneStep) {
    run([](Editor& e, gui::Window& w, EditorContext& cx) { set_edited_template(e, 20, w, cx); });
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_master_del(20, e, w, cx); });
    EXPECT_EQ(tab().history().edited_template, std::nullopt);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Delete template");
    EXPECT_NE(model::find_story(document(), 41), nullptr);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_EQ(document().masters.size(), 2u) << "one undo brings it back";
}

TEST_F(Templates, AMissingTemplateChangesNothing) {
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        on_master_apply(99, e, w, cx);
        on_master_del(99, e, w, cx);
        on_master_edit(99, e, w, cx);
    });
    EXPECT_EQ(steps(), before);
}

TEST_F(Templates, ApplyAndNoneActOnTheCurrentPage) {
    tab().current_page = 2;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_master_apply(22, e, w, cx); });
    EXPECT_EQ(document().pages[2].master, 22u);
    EXPECT_EQ(last_label(), "Page template");
    run(on_master_none);
    EXPECT_EQ(document().pages[2].master, std::nullopt);
}

TEST(TemplateSheetSeed, ACopyAndTheOtherTemplatesInOrder) {
    const model::Document d = with_templates().layout;
    const TemplateSheetSeed seed = template_sheet_seed(d, d.masters[1]);
    EXPECT_EQ(seed.id, 22u);
    EXPECT_EQ(seed.name, "B");
    EXPECT_EQ(seed.master, d.masters[1]);
    ASSERT_EQ(seed.others.size(), 1u);
    EXPECT_EQ(seed.others[0].first, 20u);
}

}  // namespace
}  // namespace quirel_app::editor::lists

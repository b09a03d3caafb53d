#include <string>

#include "quirel_app/editor/handlers/tests/text/text_commands_fixture.hpp"
#include "quirel_app/editor/story_editor/story_editor_sheet.hpp"
#include "quirel_app/editor/text/typing.hpp"

namespace quirel_app::editor::testing {
namespace {

using Para = model::Para;

Para line(std::string_view text) {
    return model::new_paragraph(std::nullopt, text);
}

TEST_F(TextCommands, UnthreadCutsTheChainAfterTheFrame) {
    open(text_document({{text_frame(50, 40), text_frame(51, 40), text_frame(52, 40)}},
                       {story_of(40, {line("all the text")}, {50, 51, 52})}));
    select({52});
    const std::size_t before = steps();
    act<quirel::Unthread>(on_unthread);
    EXPECT_EQ(steps(), before);

    select({50});
    act<quirel::Unthread>(on_unthread);
    EXPECT_EQ(last_label(), "Stop text flow");
    EXPECT_EQ(story(40).frames, (std::vector<Id>{50}));
    EXPECT_EQ(model::paragraph_text(para(40, 0)), "all the text");
    const model::Story& fresh = *doc().stories[1];
    EXPECT_EQ(fresh.frames, (std::vector<Id>{51, 52}));
    ASSERT_EQ(fresh.blocks.size(), 1u);
    EXPECT_EQ(model::paragraph_text(std::get<Para>(fresh.blocks[0])), "");
    for (Id id : {51, 52}) EXPECT_EQ(model::as_text_frame(*find_document_item(doc(), id))->story, fresh.id);
}

TEST_F(TextCommands, PlaceholderFillsTheCaretsStoryThroughItsFramesAndUndoesInOne) {
    open(text_document({{text_frame(50, 40), text_frame(51, 40), text_frame(52, 40)}},
                       {story_of(40, {line("old")}, {50, 51, 52})}));
    put_caret(40, {0, 1});
    act<quirel::Placeholder>(on_placeholder);
    EXPECT_FALSE(tab().caret.has_value());
    ASSERT_EQ(story(40).blocks.size(), 8u);
    EXPECT_EQ(model::paragraph_text(para(40, 0)), text().sample_lake_text_1);
    EXPECT_EQ(model::paragraph_text(para(40, 7)), text().sample_lake_text_2);
    EXPECT_EQ(para(40, 3).style, "body");
    EXPECT_EQ(last_label(), "Sample text");
    undo();
    ASSERT_EQ(story(40).blocks.size(), 1u);
    EXPECT_EQ(model::paragraph_text(para(40, 0)), "old");
}

TEST_F(TextCommands, TheStoryEditorShowsOneLineABlockAndFrameOptionsShowTheDesignTab) {
    model::Table table;
    table.columns = {10};
    table.rows = {10};
    table.cells.push_back({});
    open(text_document({{text_frame(50, 40)}}, {story_of(40, {line("one"), table, line("two")}, {50})}));
    select({50});
    act<quirel::StoryEditor>(on_story_editor);
    EXPECT_EQ(width, 640);
    const auto sheet = recorded<story_editor::StoryEditor>();
    EXPECT_EQ(sheet.story, 40u);
    EXPECT_EQ(sheet.input.read(h.app).text(), "one\n⟦▦⟧\ntwo");
    std::optional<gui::FocusId> focused;
    run([&](Editor&, gui::Window& w, EditorContext&) { focused = w.focused(); });
    EXPECT_EQ(focused, sheet.input.read(h.app).focus.id()) << "typing goes into the text as the sheet opens";

    run([](Editor& e, gui::Window&, EditorContext&) {
        e.panels_shown = false;
        e.inspector_tab = 2;
    });
    act<quirel::TextFrameOptions>(on_text_frame_options);
    EXPECT_TRUE(read().panels_shown);
    EXPECT_EQ(read().inspector_tab, 0);
}

TEST_F(TextCommands, LinesBecomeATableInPlace) {
    open(text_document({{text_frame(50, 40, {0, 0, 302, 100})}},
                       {story_of(40, {line("Name,Age"), line("Ann,34"), line("after")}, {50})}));
    put_caret(40, {0, 2}, {1, 1});
    act<quirel::TextToTable>(on_text_to_table);
    EXPECT_EQ(last_label(), "Table");
    ASSERT_EQ(story(40).blocks.size(), 2u);
    const auto& made = std::get<model::Table>(story(40).blocks[0]);
    EXPECT_EQ(made.columns, (std::vector<double>{150, 150}));
    EXPECT_EQ(made.rows.size(), 2u);
    EXPECT_EQ(made.header_rows, 1u);
    EXPECT_FALSE(tab().caret.has_value());
    EXPECT_EQ(tab().cell_selection, (CellSelection{40, 0, 0, 0, std::nullopt, model::TextPos{0, 0}}))
        << "the caret stands in the first cell, as after Insert Table";

    // 64 cells make a table 40 pt wide in a 30 pt frame; 65 give the refusal and no step.
    std::string cells = "x";
    for (int i = 1; i < 64; ++i) cells += ",x";
    open(text_document({{text_frame(50, 40, {0, 0, 30, 100})}}, {story_of(40, {line(cells)}, {50})}));
    select({50});
    act<quirel::TextToTable>(on_text_to_table);
    ASSERT_TRUE(std::holds_alternative<model::Table>(story(40).blocks[0]));
    EXPECT_DOUBLE_EQ(std::get<model::Table>(story(40).blocks[0]).columns.size() *
                         std::get<model::Table>(story(40).blocks[0]).columns[0],
                     40.0);
    open(text_document({{text_frame(50, 40)}}, {story_of(40, {line(cells + ",x")}, {50})}));
    select({50});
    const std::size_t before = steps();
    act<quirel::TextToTable>(on_text_to_table);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(toast(), text().textcmd_table_refused);
}

TEST_F(TextCommands, TheTableAndTabSheetsGoThroughTheirOpeners) {
    act<quirel::InsertTable>(on_insert_table);
    act<quirel::TableOptions>(on_table_options);
    act<quirel::TabStops>(on_tab_stops);
    EXPECT_EQ(openers, (std::vector<std::string>{"table", "table options", "tabs"}));
}

TEST_F(TextCommands, QuickBulletsJoinTheTypingAroundThemAndAPageNumberStandsAlone) {
    open(text_document({{text_frame(50, 40)}}, {story_of(40, {line("")}, {50})}));
    put_caret(40, {0, 0});
    const std::size_t before = steps();
    const auto type = [&](std::string_view typed) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            text::insert_text_at_caret(e, typed, w, cx);
        });
        advance(std::chrono::milliseconds(200));
    };
    type("a");
    act<quirel::InsertBullet>(on_insert_bullet);
    advance(std::chrono::milliseconds(200));
    act<quirel::InsertBullet>(on_insert_bullet);
    advance(std::chrono::milliseconds(200));
    type("b");
    EXPECT_EQ(steps(), before + 1);
    act<quirel::InsertPageNumber>(on_insert_page_number);
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(last_label(), "Typing");
    undo();
    EXPECT_EQ(model::paragraph_text(para(40, 0)), "a\u2022\u2022b");
    undo();
    EXPECT_EQ(model::paragraph_text(para(40, 0)), "");
}

}  // namespace
}  // namespace quirel_app::editor::testing

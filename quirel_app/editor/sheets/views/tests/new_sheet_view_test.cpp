#include <gtest/gtest.h>

#include "quirel_app/editor/handlers.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/sheets/frame/tests/sheet_window.hpp"
#include "quirel_app/editor/sheets/views/new_sheet_view.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::sheets {
namespace {

using doc_format::Units;

struct NewSheetView : testing::SheetWindow {
    void open_sheet_in(std::uint8_t mode) {
        run([mode](Editor& e, gui::Window& w, EditorContext& cx) {
            if (mode == 0) {
                on_new_document(e, quirel::NewDocument{}, w, cx);
            } else {
                on_document_setup(e, quirel::DocumentSetup{}, w, cx);
            }
        });
        h.app.run_until_idle();
    }
    std::size_t tabs() {
        return run([](Editor& e, gui::Window&, EditorContext&) { return e.tabs.size(); });
    }
    bool selected(std::string_view id) {
        const gui::FrameNode* found = node(id);
        return found && found->states.selected;
    }
};

TEST(NewSheetPresets, ThePresetTableHasEightRowsTheStartScreenSix) {
    ASSERT_EQ(document_presets().size(), 8u);
    EXPECT_EQ(start_screen_presets().size(), 6u);
    EXPECT_EQ(document_presets()[6].key, "legal");
    EXPECT_EQ(document_presets()[7].key, "slides");

    sheet_controls::NewSheetFields fields;
    fields.settings.primary_text_frame = true;
    fields.settings.slug = 5;
    apply_page_preset(fields, document_presets()[4]);
    EXPECT_EQ(fields.settings.pages, 8u);
    EXPECT_EQ(fields.settings.columns, 3);
    EXPECT_TRUE(fields.settings.facing);
    EXPECT_FALSE(fields.settings.primary_text_frame);
    EXPECT_EQ(fields.settings.slug, 0);
    EXPECT_NEAR(fields.settings.gutter, 14.173228346456694, 1e-9);
    fields.edits_setup = true;
    fields.settings.pages = 3;
    apply_page_preset(fields, document_presets()[5]);
    EXPECT_EQ(fields.settings.pages, 3u) << "the setup keeps its page count";
    EXPECT_DOUBLE_EQ(fields.settings.width, 240.9448818897638);
}

TEST_F(NewSheetView, WithoutADocumentOnlyTheNewDocumentSheetOpens) {
    for (auto opener :
         {+[](Editor&e, gui::Window&w, EditorContext&cx) {
              on_document_setup(e, quirel::DocumentSetup{}, w, cx);
          },
          +[](Editor&e, gui::Window&w, EditorContext&cx) {
              on_grid_options(e, quirel::GridOptions{}, w, cx);
          },
          +[](Editor&e, gui::Window&w, EditorContext&cx) { on_file_info(e, quirel::FileInfo{}, w, cx); }}) {
        run(opener);
        h.app.run_until_idle();
        EXPECT_EQ(dialogs(), 0u);
    }
    open_sheet_in(0);
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_FLOAT_EQ(dialog_width(), 620) << h.window().frame_record().dump();
    EXPECT_EQ(texts("sheet-ok"), "Create");
    EXPECT_TRUE(node("new-primary"));
    EXPECT_TRUE(selected("new-size-0"));
    EXPECT_TRUE(selected("new-units-0"));
    EXPECT_EQ(shown("new-w"), "210");
    EXPECT_EQ(shown("new-m-top"), "15");
    EXPECT_EQ(shown("new-gutter"), "5");
    EXPECT_EQ(shown("new-bleed"), "3");
    EXPECT_EQ(shown("new-pages"), "1");
}

TEST_F(NewSheetView, FieldsAreReadInTheUnitAndCountsRoundedAndBounded) {
    open_sheet_in(0);
    type("new-w", "2");
    EXPECT_EQ(shown("new-w"), "3.5");
    type("new-m-top", "-4");
    EXPECT_EQ(shown("new-m-top"), "0");
    const std::pair<const char*, const char*> pages[] = {
        {"0", "1"}, {"2.5", "3"}, {"1000.4", "1000"}, {"5000", "1000"}};
    for (const auto& [typed, stored] : pages) {
        type("new-pages", typed);
        EXPECT_EQ(shown("new-pages"), stored) << typed;
    }
    type("new-cols", "25");
    EXPECT_EQ(shown("new-cols"), "20");

    ASSERT_TRUE(click("new-units-2"));
    EXPECT_TRUE(selected("new-units-2"));
    EXPECT_EQ(shown("new-h"), "11.69");
    EXPECT_EQ(suffix("new-h"), "in");

    // Create opens the new document in a tab of its own, in the sheet's unit.
    const std::size_t before_tabs = tabs();
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    ASSERT_EQ(tabs(), before_tabs + 1);
    const doc_format::DocumentState& made = document();
    EXPECT_DOUBLE_EQ(made.layout.setup.width, 10);
    EXPECT_EQ(made.layout.setup.margins.top, 0);
    EXPECT_EQ(made.layout.setup.columns, 20);
    EXPECT_EQ(made.layout.pages.size(), 1000u);
    EXPECT_EQ(made.settings->units, Units::Inches);
}

TEST_F(NewSheetView, TurningThePageKeepsItsPresetAndFacingRenamesTheMargins) {
    open_sheet_in(0);
    ASSERT_TRUE(click("new-orient"));
    EXPECT_EQ(shown("new-w"), "297");
    EXPECT_EQ(shown("new-h"), "210");
    EXPECT_TRUE(selected("new-size-0"));
    const auto dump = [&] { return h.window().frame_record().dump(); };
    EXPECT_NE(dump().find("'Left margin'"), std::string::npos) << dump();
    EXPECT_NE(dump().find("'Right margin'"), std::string::npos);
    ASSERT_TRUE(click("new-facing"));
    EXPECT_NE(dump().find("'Inside margin'"), std::string::npos);
    EXPECT_NE(dump().find("'Outside margin'"), std::string::npos);
}

TEST_F(NewSheetView, SetupKeepsThePageCountOfAPresetAndIsOneStep) {
    open();  // three pages, 36 pt margins
    const std::size_t before_steps = steps();
    // A new document starts from the defaults, whatever is open.
    open_sheet_in(0);
    EXPECT_EQ(shown("new-m-top"), "15");
    EXPECT_EQ(shown("new-pages"), "1");
    ASSERT_TRUE(click("sheet-cancel"));

    open_sheet_in(1);
    EXPECT_EQ(shown("new-m-top"), "12.7");
    EXPECT_FLOAT_EQ(dialog_width(), 620);
    EXPECT_EQ(texts("sheet-ok"), "Apply");
    EXPECT_FALSE(node("new-primary"));
    EXPECT_EQ(shown("new-pages"), "3");
    ASSERT_TRUE(click("new-size-4"));  // the magazine
    EXPECT_EQ(shown("new-pages"), "3");
    EXPECT_EQ(shown("new-cols"), "3");
    EXPECT_TRUE(selected("new-size-4"));
    type("new-pages", "5");
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    ASSERT_EQ(steps(), before_steps + 1);
    EXPECT_EQ(history().steps.back().label.text(), "Document setup");
    EXPECT_EQ(document().layout.pages.size(), 5u);
    EXPECT_TRUE(document().layout.setup.facing);
    EXPECT_DOUBLE_EQ(document().layout.setup.height, 793.7007874015749);

    run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_EQ(document().layout.pages.size(), 3u);
    EXPECT_FALSE(document().layout.setup.facing);
}

TEST_F(NewSheetView, LooksAsItsReference) {
    open_sheet_in(0);
    h.redraw();
    ui::testing::expect_matches_reference(h.window(), "quirel_app/editor/sheets/views/tests/references",
                                          "new_document_sheet.png");
}

// The start guide's picture is drawn from the sheet alone as it looks, so a change of the sheet
// asks for the picture to be drawn again.
TEST_F(NewSheetView, TheStartGuidesPictureShowsTheSheetAsItLooks) {
    open_sheet_in(0);
    h.redraw();
    const auto root = gui_kit::root_of(h.app, h.window_id);
    ASSERT_TRUE(root && !root->read(h.app).dialogs().empty());
    const auto sheet = h.bounds("dialog-" + std::to_string(root->read(h.app).dialogs().back().id));
    ASSERT_TRUE(sheet.has_value());
    ui::testing::expect_matches_reference(h.window(), "quirel_app/editor/guides/pictures",
                                          "new_document_sheet.png", *sheet);
}

}  // namespace
}  // namespace quirel_app::editor::sheets

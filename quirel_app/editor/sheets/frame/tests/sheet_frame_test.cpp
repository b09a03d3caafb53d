#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/tests/sheet_window.hpp"

namespace quirel_app::editor::sheets {
namespace {

using doc_format::Units;

// What the test sheet's confirm saw when its step ran.
struct StepLog {
    int runs = 0;
    std::size_t dialogs_open = 0;
};

// One length of 0 to 10000 pt; confirming moves the baseline grid's first line there.
struct TestSheet {
    gui::WeakEntity<Editor> editor;
    std::shared_ptr<StepLog> log;
    double length = 0;
    Units units = Units::Centimetres;

    gui::AnyElement render(gui::Window&, gui::Context<TestSheet>& cx) {
        gui::App& app = cx.app();
        const auto sheet = cx.weak_entity();
        std::vector<gui::AnyElement> rows;
        rows.push_back(length_row(
            "Length", "test-length", length, units, {0, 10000},
            [sheet](double points, gui::Window& w, gui::App& a) {
                sheet_controls::change_sheet(sheet, w, a, [&](TestSheet& s) { s.length = points; });
            },
            app));
        return sheet_frame("Test", std::move(rows), sheet_buttons("Apply", confirm(sheet), app), app);
    }

    static SheetClick confirm(gui::WeakEntity<TestSheet> sheet) {
        return confirm_sheet(std::move(sheet), [](const TestSheet& s, gui::App&) -> std::optional<SheetStep> {
            return SheetStep([log = s.log, length = s.length](Editor& e, gui::Window& w, EditorContext& cx) {
                ++log->runs;
                log->dialogs_open = gui_kit::open_dialog_count(cx.app(), w.id());
                set_baseline_grid(e, length, 12, w, cx);
            });
        });
    }
};

struct SheetFrame : testing::SheetWindow {
    std::shared_ptr<StepLog> log = std::make_shared<StepLog>();
    gui::WeakEntity<TestSheet> sheet;

    SheetFrame() { open(); }
    void open_test_sheet(double length = 0, Units units = Units::Centimetres) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            sheet =
                open_sheet(e, TestSheet{cx.weak_entity(), log, length, units}, 380, w, cx.app()).downgrade();
        });
        h.app.run_until_idle();
    }
    double grid_start() { return document().layout.setup.baseline_grid.start; }
};

TEST_F(SheetFrame, OpensAtItsWidthWithTheFocusInside) {
    ASSERT_TRUE(before.has_value());
    open_test_sheet();
    EXPECT_FLOAT_EQ(dialog_width(), 380) << h.window().frame_record().dump();
    ASSERT_TRUE(h.window().focused().has_value());
    EXPECT_NE(h.window().focused(), before);
    const auto root = gui_kit::root_of(h.app, h.window_id);
    ASSERT_TRUE(root);
    EXPECT_EQ(h.window().focused(), root->read(h.app).dialogs().back().focus.id());
    EXPECT_EQ(texts("sheet-cancel"), "Cancel");
    EXPECT_EQ(texts("sheet-ok"), "Apply");
}

TEST_F(SheetFrame, CancelAndEscapeLeaveTheHistoryAndGiveTheFocusBack) {
    const double start = grid_start();
    for (const bool escape : {false, true}) {
        const std::size_t steps_before = steps();
        open_test_sheet();
        type("test-length", "4");
        if (escape) {
            h.input().press("escape");
            h.app.run_until_idle();
        } else {
            ASSERT_TRUE(click("sheet-cancel"));
            h.app.run_until_idle();
        }
        EXPECT_EQ(dialogs(), 0u) << escape;
        EXPECT_FALSE(sheet.upgrade()) << "the dialog held the only handle";
        EXPECT_EQ(steps(), steps_before) << escape;
        EXPECT_EQ(grid_start(), start) << escape;
        EXPECT_EQ(h.window().focused(), before) << escape;
        EXPECT_EQ(log->runs, 0);
    }
}

TEST_F(SheetFrame, ConfirmAddsOneStepOnceTheDialogHasClosed) {
    const std::size_t steps_before = steps();
    open_test_sheet();
    type("test-length", "4");
    ASSERT_TRUE(click("sheet-ok"));
    h.app.run_until_idle();
    EXPECT_EQ(log->runs, 1);
    EXPECT_EQ(log->dialogs_open, 0u);
    EXPECT_EQ(steps(), steps_before + 1);
    EXPECT_NEAR(grid_start(), 4 * 28.346456692913385, 1e-9);
    EXPECT_EQ(h.window().focused(), before);
}

TEST_F(SheetFrame, AConfirmWhoseWindowOrEditorHasGoneIsDropped) {
    // Both go within the click's event, before the deferred step runs.
    const auto within_the_event = [&](auto&& f) {
        h.view.update(h.app, [&](gui_kit::testing::FunctionView&, auto&) { f(); });
        h.app.run_until_idle();
    };
    const std::size_t steps_before = steps();
    const gui::WindowId other =
        gui_kit::open_window(h.app, {}, [this](gui::Window&, gui::App&) { return gui::AnyView(h.view); });
    open_test_sheet();
    within_the_event([&] {
        TestSheet::confirm(sheet)(*h.app.window(other), h.app);
        h.app.close_window(other);
    });
    EXPECT_EQ(log->runs, 0);
    EXPECT_EQ(steps(), steps_before);

    ASSERT_TRUE(click("sheet-cancel"));
    open_test_sheet();
    within_the_event([&] {
        TestSheet::confirm(sheet)(h.window(), h.app);
        editor.reset();
    });
    EXPECT_EQ(log->runs, 0);
    EXPECT_FALSE(toast_shown());
    EXPECT_EQ(dialogs(), 0u);
}

TEST_F(SheetFrame, LengthsAreReadInTheirUnitAndShownWithItsDecimals) {
    open_test_sheet(0, Units::Centimetres);
    type("test-length", "400");
    ASSERT_TRUE(sheet.upgrade());
    EXPECT_DOUBLE_EQ(sheet.upgrade()->read(h.app).length, 10000);
    EXPECT_EQ(shown("test-length"), "352.78");
    EXPECT_EQ(suffix("test-length"), "cm");

    ASSERT_TRUE(click("sheet-cancel"));
    open_test_sheet(36, Units::Inches);
    EXPECT_EQ(shown("test-length"), "0.5");
    EXPECT_EQ(suffix("test-length"), "in");
}

}  // namespace
}  // namespace quirel_app::editor::sheets

#include <gtest/gtest.h>

#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/frame/tests/sheet_window.hpp"

namespace quirel_app::editor::grid_sheet {
namespace {

using doc_format::Units;

struct GridSheetView : testing::SheetWindow {
    void open_grid(Units units) {
        doc_format::DocumentState state = testing::sample_state();
        doc_format::settings_make_mut(state).units = units;
        state.layout.setup.baseline_grid = {36, 12, false};
        open(std::move(state));
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            on_grid_options(e, quirel::GridOptions{}, w, cx);
        });
        h.app.run_until_idle();
    }
    const layout::model::BaselineGrid& grid() { return document().layout.setup.baseline_grid; }
};

TEST_F(GridSheetView, OpensAt380WithTheGridInTheDocumentsUnit) {
    open_grid(Units::Points);
    EXPECT_FLOAT_EQ(dialog_width(), 380) << h.window().frame_record().dump();
    EXPECT_EQ(shown("grid-start"), "36");
    EXPECT_EQ(shown("grid-every"), "12");
    EXPECT_EQ(texts("sheet-ok"), "Apply");
    type("grid-every", "0");
    EXPECT_EQ(shown("grid-every"), "1");
    type("grid-start", "-5");
    EXPECT_EQ(shown("grid-start"), "0");
}

TEST_F(GridSheetView, TypedValuesAreClampedAndApplyIsOneStep) {
    open_grid(Units::Inches);
    const std::size_t before_steps = steps();
    type("grid-every", "20");  // 1440 pt
    EXPECT_EQ(shown("grid-every"), "13.89");
    type("grid-start", "0.25");
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before_steps + 1);
    EXPECT_EQ(history().steps.back().label.text(), "Baseline grid");
    EXPECT_DOUBLE_EQ(grid().increment, 1000);
    EXPECT_DOUBLE_EQ(grid().start, 18);
}

}  // namespace
}  // namespace quirel_app::editor::grid_sheet

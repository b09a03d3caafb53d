#include <gtest/gtest.h>

#include <algorithm>

#include "quirel_app/editor/sheets/views/template_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_alone_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

// Templates 20 "A" (prefix "A") and 40 "B" based on it.
struct TemplateSheetView : editor::testing::SheetAlone<TemplateSheet> {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        model::Master& a = *std::ranges::find(state.layout.masters, model::Id(20), &model::Master::id);
        a.name = "A";
        a.prefix = "A";
        model::Master b;
        b.id = 40;
        b.name = "B";
        b.based_on = 20;
        state.layout.masters.push_back(b);
        open_document(std::move(state));
    }
    void open(model::Id id) {
        show([&](const model::Document& d, gui::WeakEntity<Editor> handle) {
            const lists::TemplateSheetSeed seed =
                lists::template_sheet_seed(d, *std::ranges::find(d.masters, id, &model::Master::id));
            return TemplateSheet{.editor = std::move(handle),
                                 .name_input = input(seed.name),
                                 .letter_input = input(seed.prefix),
                                 .fields = {.based_on = seed.master.based_on, .templates = seed.others},
                                 .template_id = seed.id};
        });
    }
    const model::Master& master(model::Id id) {
        const auto& masters = document().masters;
        return *std::ranges::find(masters, id, &model::Master::id);
    }
};

TEST_F(TemplateSheetView, ABaseThatWouldLoopIsLeftAndTheNameStillApplies) {
    open(20);
    EXPECT_EQ(shown("template-based"), "Nothing");
    sheet.update(h.app, [](TemplateSheet& s, auto&) { s.fields.based_on = 40; });
    h.redraw();
    EXPECT_EQ(shown("template-based"), "B");
    type_into("template-name", "Body");
    type_into("template-letter", "  ABCDEFGHIJ  ");
    click("sheet-ok");
    EXPECT_EQ(master(20).based_on, std::nullopt);
    EXPECT_EQ(master(20).name, "Body");
    EXPECT_EQ(master(20).prefix, "ABCDEFGH");
    EXPECT_EQ(last_step(), "New template");
}

TEST_F(TemplateSheetView, NothingRemovesTheBaseAndAnEmptyNameKeepsTheOld) {
    open(40);
    EXPECT_EQ(shown("template-based"), "A");
    sheet.update(h.app, [](TemplateSheet& s, auto&) {
        sheet_controls::template_based_changed(s.fields, std::nullopt);
    });
    type_into("template-name", "   ");
    click("sheet-ok");
    EXPECT_EQ(master(40).based_on, std::nullopt);
    EXPECT_EQ(master(40).name, "B");
}

}  // namespace
}  // namespace quirel_app::editor::sheets

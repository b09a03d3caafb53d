#include <gtest/gtest.h>

#include "layout/model/tables.hpp"
#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

const model::ColorRef kBlack = model::Color{model::Process{model::Cmyk{0, 0, 0, 1}}};

struct ParaExtrasView : TextSheetWindow {
    void open_extras(model::BlockList blocks, model::TextPos anchor, model::TextPos head) {
        open_story(std::move(blocks), std::pair{anchor, head});
        run([](Editor& e, gui::Window& w, EditorContext& cx) { para_extras::open_para_extras(e, w, cx); });
        settle();
    }
};

TEST_F(ParaExtrasView, ARuleComesInBlackAtItsStartValuesAndKeepsWhatWasTyped) {
    open_extras({paragraph("text")}, {0, 0}, {0, 0});
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_FALSE(node("extras-above-weight"));
    click("extras-above");
    click("extras-border");
    type_into("extras-border-weight", "3");
    type_into("extras-border-offset", "-600");
    click("extras-border");
    EXPECT_FALSE(node("extras-border-weight"));
    click("extras-border");
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 0u);
    const model::ParaDecor& decor = *para(0).decor;
    EXPECT_EQ(decor.rule_above, (model::ParaRule{true, kBlack, 1, 2}));
    EXPECT_EQ(decor.border, (model::ParaRule{true, kBlack, 3, -500}));
    EXPECT_EQ(decor.rule_below, std::nullopt);
    EXPECT_EQ(last_label(), "Paragraph");
}

TEST_F(ParaExtrasView, DoneChangesTheSelectedParagraphsAndNotTheTable) {
    const model::Table table = model::new_table(2, 2, 0, 100);
    open_extras({paragraph("a"), paragraph("b"), table, paragraph("c")}, {0, 0}, {3, 1});
    click("extras-drop-lines-2");
    click("extras-shading");
    const std::size_t before = steps();
    click("sheet-ok");
    EXPECT_EQ(steps(), before + 1);
    for (std::size_t i : {0u, 1u, 3u}) {
        EXPECT_EQ(para(i).props->drop_cap, model::ThreeState<model::DropCap>(model::DropCap{3, 1})) << i;
        // The document's first swatch.
        EXPECT_EQ(para(i).decor->shading, model::ThreeState<model::ColorRef>(model::SwatchRef{0})) << i;
    }
    EXPECT_EQ(std::get<model::Table>(story().blocks[2]), table);
}

TEST_F(ParaExtrasView, FortySwatchesOfferTwentyFourChips) {
    doc_format::DocumentState state = story_state({paragraph("text")});
    auto& book = state.layout.swatches;
    book = {};
    for (std::uint64_t i = 0; i < 40; ++i)
        book.swatches.push_back(
            {i + 1, "S" + std::to_string(i), model::Color{model::Process{model::Rgb{1, 0, 0}}}});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
    });
    tab().caret = TextCaret{std::nullopt, kStory, {0, 0}, {0, 0}};
    run([](Editor& e, gui::Window& w, EditorContext& cx) { para_extras::open_para_extras(e, w, cx); });
    settle();
    click("extras-shading");
    EXPECT_TRUE(node("extras-shading-colour-23"));
    EXPECT_FALSE(node("extras-shading-colour-24"));
    click("extras-shading-colour-3");
    click("sheet-ok");
    // Black comes first, so the fourth chip is the third swatch.
    EXPECT_EQ(para(0).decor->shading, model::ThreeState<model::ColorRef>(model::SwatchRef{3}));
}

TEST_F(ParaExtrasView, MatchesItsReferences) {
    ui::install_theme(h.app);
    h.window().resize({520, 900});
    open_extras({paragraph("text")}, {0, 0}, {0, 0});
    click("extras-drop-lines-1");
    click("extras-above");
    click("extras-shading");
    expect_references("quirel_app/editor/para_extras/views/tests/references", "para_extras");
}

}  // namespace
}  // namespace quirel_app::editor::testing

#include <gtest/gtest.h>

#include <memory>

#include "quirel_app/editor/sheets/views/template_pages_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_alone_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

// Five pages: the third on template 20 ("A" "Body"), the others on none; the sheet drawn alone.
struct TemplatePagesSheetView : editor::testing::SheetAlone<TemplatePagesSheet> {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        state.layout.pages.resize(5);
        std::erase_if(state.layout.masters, [](const model::Master& m) { return m.id != 20; });
        for (std::size_t i = 0; i < 5; ++i) state.layout.pages.make_mut(i).master.reset();
        state.layout.masters[0].prefix = "A";
        state.layout.masters[0].name = "Body";
        state.layout.pages.make_mut(2).master = 20;
        open_document(std::move(state));
    }
    void open(std::uint8_t mode, std::uint64_t first, std::uint64_t second) {
        TemplatePagesSheet made = editor.update(h.app, [&](Editor& e, EditorContext& cx) {
            return template_pages_sheet(e, cx.weak_entity(), mode, first, second);
        });
        sheet = h.app.new_entity<TemplatePagesSheet>([&](gui::Context<TemplatePagesSheet>&) { return made; });
        h.redraw();
    }
    void confirm() { click("sheet-ok"); }
};

TEST_F(TemplatePagesSheetView, InsertingOnThePageAfterItsTemplate) {
    open(1, 1, 3);
    EXPECT_EQ(read().fields.first, 1);
    EXPECT_EQ(read().fields.last, 3);
    EXPECT_EQ(read().fields.choice.kind, commands::PageTemplateChoice::SameAsBefore);
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "template-pages-template"),
              "Same as the page before");
    confirm();
    ASSERT_EQ(document().pages.size(), 6u);
    EXPECT_EQ(document().pages[3].master, 20u);
    EXPECT_EQ(document().pages[4].master, std::nullopt);
}

TEST_F(TemplatePagesSheetView, UsingATemplateOnARangeGivenEitherWay) {
    open(0, 3, 3);
    EXPECT_EQ(read().fields.choice.kind, commands::PageTemplateChoice::Given);  // page 3's own
    type_into("template-pages-0", "4");
    type_into("template-pages-1", "2");
    confirm();
    for (std::size_t page = 0; page < 5; ++page)
        EXPECT_EQ(document().pages[page].master,
                  page >= 1 && page <= 3 ? std::optional<model::Id>(20) : std::nullopt)
            << page;

    open(0, 4, 50);
    confirm();
    EXPECT_EQ(document().pages[4].master, 20u);
}

TEST_F(TemplatePagesSheetView, TheMenuNamesTemplatesByPrefixAndName) {
    open(0, 1, 1);
    const auto& choices = read().fields.choices;
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].first, "No template");
    EXPECT_EQ(choices[1].first, "A Body");
    EXPECT_FALSE(read().fields.offers_same_as_before);
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "template-pages-template"), "No template");
}

}  // namespace
}  // namespace quirel_app::editor::sheets

#include <gtest/gtest.h>

#include "quirel_app/editor/sheets/views/section_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_alone_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

// Ten pages with a section at page index 9.
struct SectionSheetView : editor::testing::SheetAlone<SectionSheet> {
    void SetUp() override {
        SheetDraw<SectionSheet>::draw = section_sheet_render;
        doc_format::DocumentState state = editor::testing::sample_state();
        state.layout.pages.resize(10);
        state.layout.sections.push_back({.start = 9, .first_number = 20, .prefix = {}, .marker = {}});
        open_document(std::move(state));
    }
    void open(std::size_t page, double number) {
        show([&](const model::Document&, gui::WeakEntity<Editor> handle) {
            return SectionSheet{.editor = std::move(handle),
                                .prefix_input = input(""),
                                .marker_input = input(""),
                                .page = page,
                                .start_number = number,
                                .style = 0};
        });
    }
    const std::vector<model::Section>& sections() { return document().sections; }
};

TEST_F(SectionSheetView, ANewSectionOnTheFifthPageStartsAtFive) {
    open(4, 5);
    EXPECT_EQ(shown("section-first"), "5");
    EXPECT_EQ(read().style, 0);
    click("section-style-2");  // "I II III"
    EXPECT_EQ(read().style, 1);
    type_into("section-prefix", "  " + std::string(50, 'p') + "  ");
    click("sheet-ok");
    ASSERT_EQ(sections().size(), 2u);
    EXPECT_EQ(sections()[0].start, 4u);
    EXPECT_EQ(sections()[0].first_number, 5u);
    EXPECT_EQ(sections()[0].style, model::NumberStyle::RomanUpper);
    EXPECT_EQ(sections()[0].prefix, std::string(40, 'p'));
    EXPECT_EQ(sections()[1].start, 9u);
    EXPECT_EQ(last_step(), "Page numbering");
}

TEST_F(SectionSheetView, TheTypedFirstNumberIsRoundedAndBounded) {
    const struct {
        const char* typed;
        std::uint32_t stored;
    } cases[] = {{"2.5", 3}, {"0", 1}, {"250000", 100000}};
    for (const auto& c : cases) {
        open(9, 20);
        type_into("section-first", c.typed);
        click("sheet-ok");
        ASSERT_EQ(sections().size(), 1u) << c.typed;  // replaced, never doubled
        EXPECT_EQ(sections()[0].first_number, c.stored) << c.typed;
    }
}

}  // namespace
}  // namespace quirel_app::editor::sheets

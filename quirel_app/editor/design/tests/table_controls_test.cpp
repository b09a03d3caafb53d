#include "quirel_app/editor/design/table_controls.hpp"

#include <gtest/gtest.h>

#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::design {
namespace {

namespace model = layout::model;

constexpr gui::ClickEvent kClick{};
constexpr model::Id kStory = 70;

// Story 70: a table of three rows and two columns, every cell one empty paragraph.
doc_format::DocumentState table_state() {
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(1);
    model::Table table;
    table.columns = {50, 50};
    table.rows = {20, 20, 20};
    for (std::uint64_t r = 0; r < 3; ++r)
        for (std::uint64_t c = 0; c < 2; ++c) {
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            cell.paragraphs.push_back(model::Para{});
            table.cells.push_back(cell);
        }
    model::Story story;
    story.id = kStory;
    story.blocks = {table};
    d.stories.push_back(base::Cow<model::Story>(story));
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

struct TableSection : testing::EditorFixture {
    gui::WeakEntity<Editor> handle = editor.downgrade();
    void SetUp() override { open(table_state()); }
    std::size_t steps() { return tab().history().steps.size(); }
    const model::Table& table() {
        return std::get<model::Table>(
            model::find_story(tab().history().current_state().layout, kStory)->blocks[0]);
    }
    static CellAddress at(std::uint64_t row, std::uint64_t column) { return {kStory, 0, {row, column}}; }
};

TEST_F(TableSection, JoiningAtTheEdgeMakesNoStep) {
    const std::size_t before = steps();
    on_table_button(handle, at(0, 1), &table_join_right)(kClick, h.window(), h.app);
    EXPECT_EQ(steps(), before);
    on_table_button(handle, at(0, 0), &table_join_right)(kClick, h.window(), h.app);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Table");
}

TEST_F(TableSection, HeaderRowsRoundAndStayWithinTheRows) {
    const struct {
        double typed;
        std::uint64_t stored;
    } cases[] = {{2.5, 3}, {5, 3}, {-1, 0}};
    for (const auto& c : cases) {
        header_rows_changed(handle, at(0, 0))(c.typed, h.window(), h.app);
        EXPECT_EQ(table().header_rows, c.stored) << c.typed;
    }
}

TEST_F(TableSection, CellControls) {
    cell_bold_toggled(handle, at(1, 1))(true, h.window(), h.app);
    const model::Cell& cell = table().cells[3];
    ASSERT_EQ(cell.paragraphs.size(), 1u);
    ASSERT_EQ(cell.paragraphs[0].runs.size(), 1u);
    const model::Run& run = cell.paragraphs[0].runs[0];
    EXPECT_EQ(run.text, "");
    ASSERT_TRUE(run.props->font);
    EXPECT_EQ(run.props->font->weight, 700);
    EXPECT_EQ(run.props->font->family, "Arial");

    on_cell_fill_chip(handle, at(1, 1), 4)(kClick, h.window(), h.app);
    EXPECT_EQ(table().cells[3].props.fill, model::Paint(model::Solid{model::SwatchRef{4}, 1.0f}));
    on_cell_fill_none(handle, at(1, 1))(kClick, h.window(), h.app);
    EXPECT_FALSE(table().cells[3].props.fill);
}

}  // namespace
}  // namespace quirel_app::editor::design

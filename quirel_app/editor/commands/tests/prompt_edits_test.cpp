#include <gtest/gtest.h>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Id;
using namespace quirel_app::editor::testing;

TEST(RoundedCount, HalfAwayFromZeroAndClamped) {
    const std::pair<double, std::uint64_t> cases[] = {
        {0.4, 0}, {0.5, 1}, {2.5, 3}, {-3, 0}, {NAN, 0}, {1e30, UINT64_MAX},
    };
    for (auto [value, count] : cases) EXPECT_EQ(rounded_count(value), count) << value;
}

struct PromptFixture : EditorFixture {
    void SetUp() override { open(); }
    const layout::model::Document& doc() { return tab().history().current_state().layout; }
    void select(std::vector<Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
};

TEST_F(PromptFixture, GoToPageClampsToTheDocument) {
    const std::pair<double, std::size_t> cases[] = {{0, 0}, {-3, 0}, {0.4, 0}, {2.5, 2}, {999, 11}};
    for (auto [value, page] : cases) {
        log->shown_pages.clear();
        const double values[] = {value};
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { go_to_page_number(e, values, 12, w, cx); });
        EXPECT_EQ(log->shown_pages, std::vector<std::size_t>{page}) << value;
    }
}

TEST_F(PromptFixture, SlantIsLimitedTo80Degrees) {
    select({10});
    const double values[] = {90};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { slant_selection(e, values, w, cx); });
    const auto& t = find_document_item(doc(), 10)->transform;
    EXPECT_NEAR(t.c, std::tan(80 * 0.017453292519943295), 1e-12);
    EXPECT_NEAR(t.e, -t.c * 50, 1e-9);
}

TEST_F(PromptFixture, StepAndRepeatOffsetsEachCopyFromTheOriginal) {
    select({10});
    const double values[] = {3, 1, 2};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { step_and_repeat(e, values, 2, w, cx); });
    const std::vector<Id> copies = tab().history().selection;
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const auto* copy = find_document_item(doc(), copies[i]);
        EXPECT_NEAR(layout::model::item_extent(*copy).x0, 72.0 * static_cast<double>(i + 1), 1e-9);
        EXPECT_NEAR(layout::model::item_extent(*copy).y0, 144.0 * static_cast<double>(i + 1), 1e-9);
    }
}

TEST_F(PromptFixture, CellTextBecomesParagraphsOfTheCellsStyle) {
    const std::pair<const char*, std::size_t> cases[] = {{"a\nb", 2}, {"a\n", 2}, {"", 1}};
    for (auto [text, paragraphs] : cases) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            set_cell_text(e, {31, 0, 0, 0}, text, w, cx);
        });
        const auto& table = std::get<layout::model::Table>(layout::model::find_story(doc(), 31)->blocks[0]);
        EXPECT_EQ(table.cells[0].paragraphs.size(), paragraphs) << text;
    }
}

TEST_F(PromptFixture, GlyphsAreStepsOfTheirOwn) {
    tab().caret = TextCaret{std::nullopt, 30, {1, 1}, {1, 1}};
    const std::size_t steps = tab().history().steps.size();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { insert_glyph(e, U'\U0001F600', w, cx); });
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { insert_glyph(e, U'é', w, cx); });
    EXPECT_EQ(tab().history().steps.size(), steps + 2);
    EXPECT_EQ(tab().caret->head.offset, 1u + 4 + 2);
}

}  // namespace
}  // namespace quirel_app::editor::commands

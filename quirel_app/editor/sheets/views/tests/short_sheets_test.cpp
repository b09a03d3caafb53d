#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

struct ShortSheets : TextSheetWindow {
    ShortSheets() {
        // The numbers and the find sheets draw as in the program.
        EditorServices scratch;
        sheets::fill_style_sheets(scratch);
        sheets::fill_tool_sheets(scratch);
    }
    // The node whose id begins so: a dialog's or a field's, whose ids carry a number.
    const gui::FrameNode* node_starting(std::string_view prefix) {
        for (const auto& n : h.window().frame_record().nodes)
            if (n.id.starts_with(prefix)) return &n;
        return nullptr;
    }
};

// A sheet of short lines still takes the dialog's width, so its field is typed in the row beside or
// under its label, not in the width of the sheet's buttons or of its options.
TEST_F(ShortSheets, TheirFieldsTakeTheSheetsWidth) {
    // The automatic formatting is a paragraph style's.
    open_story({model::new_paragraph(std::string("body"), "word")},
               std::pair{model::TextPos{0, 4}, model::TextPos{0, 4}});
    struct Case {
        const char* field;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"anchor-name", [&] { act<quirel::InsertAnchor>(on_insert_anchor); }},
        {"numbers-0", [&] { act<quirel::GoToPage>(on_go_to_page); }},
        {"find-text", [&] { act<quirel::FindChange>(on_find_change); }},
        {"auto-styles-rules", [&] { act<quirel::AutoStyles>(on_auto_styles); }},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_EQ(dialogs(), 1u) << c.field;
        const gui::FrameNode* dialog = node_starting("dialog-");
        const gui::FrameNode* field = node_starting(c.field);
        ASSERT_TRUE(dialog && field) << c.field;
        EXPECT_GT(field->bounds.size.width, 0.6f * dialog->bounds.size.width)
            << c.field << " in a dialog " << dialog->bounds.size.width << " px wide";
        h.input().press("escape");
        settle();
        ASSERT_EQ(dialogs(), 0u) << c.field;
    }
}

// Thirty anchors to choose from: the list scrolls, and each target keeps the height of its line.
TEST_F(ShortSheets, ALongListOfCrossReferenceTargetsKeepsEachTargetsHeight) {
    std::vector<model::Block> blocks;
    for (int i = 0; i < 30; ++i) {
        model::Para para = paragraph("Chapter " + std::to_string(i + 1));
        model::Run anchor;
        anchor.special = model::RunSpecial(model::Anchor{"chapter-" + std::to_string(i + 1)});
        para.runs.push_back(std::move(anchor));
        blocks.push_back(std::move(para));
    }
    blocks.push_back(paragraph("see "));
    open_story(std::move(blocks), std::pair{model::TextPos{30, 4}, model::TextPos{30, 4}});
    act<quirel::InsertCrossRef>(on_insert_cross_ref);
    ASSERT_EQ(dialogs(), 1u);
    settle();  // the bar is drawn from the list's height of the first frame
    const auto* list = node("xref-targets");
    const auto* first = node("xref-target-0");
    ASSERT_TRUE(list && first);
    EXPECT_GE(first->bounds.size.height, 24.0f) << "a line of 13 px text and 6 px above and below";
    EXPECT_LT(list->bounds.size.height, 30 * first->bounds.size.height) << "the list scrolls";
    for (int i = 1; i < 30; ++i) {
        const auto* row = node("xref-target-" + std::to_string(i));
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->bounds.size.height, first->bounds.size.height) << i;
    }
    // Its bar's thumb dragged to the foot brings the last target into view.
    const gui::Bounds view = list->bounds;
    const auto* thumb = node("xref-targets-bar-thumb");
    ASSERT_NE(thumb, nullptr);
    const gui::Point grip = thumb->bounds.center();
    h.input().drag(grip, {grip.x, view.bottom() + 60});
    settle();
    const auto* last = node("xref-target-29");
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->bounds.bottom(), view.bottom() + 0.5f);
    EXPECT_GE(last->bounds.top(), view.top());
}

}  // namespace
}  // namespace quirel_app::editor::testing

#include <functional>
#include <string>
#include <utility>

#include "layout/model/story_edit.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/tables.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::TextPos;
using text::CaseKind;

TEST(ChangeTextCase, FullMappingAndWordAndSentenceStarts) {
    const struct {
        std::string_view in;
        CaseKind kind;
        std::string_view out;
    } cases[] = {
        {"straße", CaseKind::Capitals, "STRASSE"},
        {"ÉCOLE", CaseKind::Lower, "école"},
        {"well-known o'neil", CaseKind::Title, "Well-Known O'neil"},
        {"one. two! three", CaseKind::Sentence, "One. Two! Three"},
        {"3 apples", CaseKind::Sentence, "3 Apples"},
    };
    for (const auto& c : cases) {
        text::CaseState state;
        EXPECT_EQ(text::change_text_case(c.in, c.kind, state), c.out) << c.in;
    }
}

TEST(ChangeTextCase, AParagraphBoundaryKeepsTheStates) {
    text::CaseState state;
    EXPECT_EQ(text::change_text_case("end", CaseKind::Sentence, state), "End");
    EXPECT_EQ(text::change_text_case("next", CaseKind::Sentence, state), "next");
}

struct Attributes : TextFixture {
    template <typename F>
    void edit(F&& f) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { f(e, w, cx); });
    }
    const layout::model::Para& para(std::size_t i) {
        return std::get<layout::model::Para>(story().blocks[i]);
    }
};

TEST_F(Attributes, CapitalsGrowTheSharpSAcrossRuns) {
    open_story({paragraph("aß b"), paragraph("cd")});
    put_caret({0, 1}, {1, 1});
    edit([](Editor& e, gui::Window& w, EditorContext& cx) {
        text::change_case(e, CaseKind::Capitals, w, cx);
    });
    EXPECT_EQ(plain(), "aSS B\u2029Cd");
    const std::size_t before = steps();
    put_caret({0, 1});
    edit([](Editor& e, gui::Window& w, EditorContext& cx) { text::change_case(e, CaseKind::Lower, w, cx); });
    EXPECT_EQ(steps(), before);  // a plain caret changes nothing
}

TEST_F(Attributes, TypeSizeIsClampedAndAPlainCaretTakesTheParagraph) {
    open_story({paragraph("hello"), paragraph("")});
    const struct {
        float size;
        float stored;
    } cases[] = {{0.5f, 1.0f}, {2000.0f, 1296.0f}, {14.0f, 14.0f}};
    for (const auto& c : cases) {
        put_caret({0, 2});
        edit([&](Editor& e, gui::Window& w, EditorContext& cx) { text::set_type_size(e, c.size, w, cx); });
        ASSERT_EQ(para(0).runs.size(), 1u);
        EXPECT_EQ(para(0).runs[0].props->size, c.stored);
    }
    put_caret({0, 1}, {1, 0});
    edit([](Editor& e, gui::Window& w, EditorContext& cx) { text::set_type_size(e, 20.0f, w, cx); });
    ASSERT_EQ(para(0).runs.size(), 2u);
    EXPECT_EQ(para(0).runs[1].props->size, 20.0f);
    ASSERT_EQ(para(1).runs.size(), 1u);  // the empty paragraph keeps the size in an empty run
    EXPECT_EQ(para(1).runs[0].props->size, 20.0f);
}

TEST_F(Attributes, ACharacterStyleOnABoldItalicWordRemovesItsLocalSettings) {
    layout::model::Para p = paragraph("a ");
    layout::model::Run word;
    word.text = "bold";
    word.props->font = layout::model::FontRequest{"Helvetica", 700, true, 100};
    p.runs.push_back(word);
    open_story({p});
    put_caret({0, 2}, {0, 6});
    edit([](Editor& e, gui::Window& w, EditorContext& cx) {
        text::apply_char_style(e, std::string("emphasis"), w, cx);
    });
    ASSERT_EQ(para(0).runs.size(), 2u);
    EXPECT_EQ(para(0).runs[1].style, "emphasis");
    EXPECT_FALSE(para(0).runs[1].props->font);
    put_caret({0, 3});
    const auto attrs = text::text_attrs_at_caret(read());
    ASSERT_TRUE(attrs);
    EXPECT_FALSE(attrs->bold);
}

TEST_F(Attributes, AttributesReadTheRunAndTheAlignmentIndex) {
    layout::model::Para p = paragraph("a");
    p.runs[0].props->font = layout::model::FontRequest{"DejaVu Sans", 700, false, 100};
    p.runs[0].props->size = 18.0f;
    open_story({p});
    put_caret({0, 1});
    using text::AlignChoice;
    const std::pair<AlignChoice, AlignChoice> chosen_and_shown[] = {
        {AlignChoice::Left, AlignChoice::Left},        {AlignChoice::Centre, AlignChoice::Centre},
        {AlignChoice::Right, AlignChoice::Right},      {AlignChoice::Justify, AlignChoice::Justify},
        {AlignChoice::AllLines, AlignChoice::Justify},
    };
    for (const auto& [chosen, shown] : chosen_and_shown) {
        const std::uint8_t option = std::to_underlying(chosen);
        edit([&](Editor& e, gui::Window& w, EditorContext& cx) { text::set_alignment(e, option, w, cx); });
        const auto attrs = text::text_attrs_at_caret(read());
        ASSERT_TRUE(attrs);
        EXPECT_EQ(attrs->alignment, shown);
        EXPECT_TRUE(attrs->bold);
        EXPECT_EQ(attrs->size, 18.0f);
        EXPECT_EQ(attrs->family, "DejaVu Sans");
    }
}

// A selected frame whose story holds a title and then a new table, the caret in the table's first cell,
// empty, as Insert Table leaves it.
struct CaretInACell : Attributes {
    layout::model::Id story_id = 0;

    void open_title_and_table() {
        doc_format::DocumentState state = story_state({});
        const auto frame = layout::model::new_story_frame(
            state.layout, layout::model::PageTarget{0}, {0, 0, 300, 200},
            {layout::model::new_paragraph("h1", "Title"), layout::model::new_table(2, 2, 1, 298.0)}, 0);
        ASSERT_TRUE(frame.has_value());
        story_id = state.layout.stories[state.layout.stories.size() - 1]->id;
        open(state);
        tab().history().selection = {*frame};
        text::put_caret_in_first_cell(tab(), story_id, 1);
    }
    const layout::model::Story& frame_story() {
        return *layout::model::find_story(tab().history().current_state().layout, story_id);
    }
    const layout::model::Para& title() { return std::get<layout::model::Para>(frame_story().blocks[0]); }
    const layout::model::Cell& first_cell() {
        return std::get<layout::model::Table>(frame_story().blocks[1]).cells[0];
    }
};

TEST_F(CaretInACell, TheAttributesAreTheCellsParagraph) {
    open_title_and_table();
    const auto attrs = text::text_attrs_at_caret(read());
    ASSERT_TRUE(attrs);
    const layout::model::Styles& styles = tab().history().current_state().layout.styles;
    const float unstyled = layout::model::resolve_style(styles, layout::model::Para{}).format.character.size;
    ASSERT_NE(layout::model::resolve_style(styles, title()).format.character.size, unstyled);
    EXPECT_EQ(attrs->paragraph_style, std::nullopt);
    EXPECT_EQ(attrs->size, unstyled);
    EXPECT_FALSE(attrs->bold);
    EXPECT_EQ(attrs->cell, (text::TargetCell{1, {0, 0}}));
}

TEST_F(CaretInACell, EditsChangeTheCellsParagraphAndLeaveTheFramesText) {
    using Para = layout::model::Para;
    const struct {
        const char* name;
        std::function<void(Editor&, gui::Window&, EditorContext&)> edit;
        std::function<bool(const Para&)> done;
    } cases[] = {
        {"style",
         [](Editor& e, gui::Window& w, EditorContext& cx) {
             text::apply_text_style(e, "caption", false, w, cx);
         },
         [](const Para& p) { return p.style == "caption"; }},
        {"size", [](Editor& e, gui::Window& w, EditorContext& cx) { text::set_type_size(e, 7.0f, w, cx); },
         [](const Para& p) { return p.runs.size() == 1 && p.runs[0].props->size == 7.0f; }},
        {"alignment",
         [](Editor& e, gui::Window& w, EditorContext& cx) {
             text::set_alignment(e, std::to_underlying(text::AlignChoice::Right), w, cx);
         },
         [](const Para& p) { return p.props->align == layout::model::Align::right(); }},
        {"runs",
         [](Editor& e, gui::Window& w, EditorContext& cx) {
             edit_selected_runs(
                 e, w, cx, &texts::UndoTexts::undo_spacing,
                 [](const layout::model::Styles&, const Para&, layout::model::Run& run) {
                     run.props->tracking = 50.0f;
                 },
                 BareCaret::WholeParagraph);
         },
         [](const Para& p) { return p.runs.size() == 1 && p.runs[0].props->tracking == 50.0f; }},
        {"leading", [](Editor& e, gui::Window& w, EditorContext& cx) { set_leading(e, 30.0, w, cx); },
         [](const Para& p) { return p.props->leading == layout::model::Leading::fixed(30.0f); }},
    };
    for (const auto& c : cases) {
        open_title_and_table();
        const Para before = title();
        edit(c.edit);
        EXPECT_EQ(title(), before) << c.name;
        ASSERT_EQ(first_cell().paragraphs.size(), 1u) << c.name;
        EXPECT_TRUE(c.done(first_cell().paragraphs[0])) << c.name;
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing

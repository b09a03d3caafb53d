#include <gtest/gtest.h>

#include "layout/model/tables.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;
using model::Para;

using ParagraphEdits = TextFixture;

const Para& para_at(TextFixture& f, std::size_t i) {
    return std::get<Para>(f.story().blocks[i]);
}

TEST_F(ParagraphEdits, HyphenationIsReplacedWholeAndTablesAreLeftAlone) {
    Para hyphenated = paragraph("one");
    hyphenated.props->hyphenation = model::Hyphenation{.enabled = true,
                                                       .min_word = 7,
                                                       .min_before = 3,
                                                       .min_after = 3,
                                                       .max_consecutive = 1,
                                                       .capitalized = false,
                                                       .penalty = 10};
    const model::Table table = model::new_table(2, 2, 0, 100);
    open_story({hyphenated, table, paragraph("three")});
    put_caret({0, 1}, {2, 2});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_hyphenation(e, false, w, cx); });
    for (std::size_t i : {0u, 2u}) {
        const model::Hyphenation& h = *para_at(*this, i).props->hyphenation;
        EXPECT_FALSE(h.enabled);
        EXPECT_EQ(h.min_word, 5);
        EXPECT_EQ(h.penalty, 50.0f);
    }
    EXPECT_EQ(std::get<model::Table>(story().blocks[1]), table);
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_paragraph));
}

TEST_F(ParagraphEdits, SwitchesStoreTheirWholeSetting) {
    open_story({paragraph("a"), paragraph("b")});
    put_caret({1, 0});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        set_drop_cap(e, 3, 2, w, cx);
        set_keep_with_next(e, false, w, cx);
        set_bullet_list(e, true, w, cx);
    });
    const Para& p = para_at(*this, 1);
    EXPECT_EQ(p.props->drop_cap, model::ThreeState<model::DropCap>(model::DropCap{3, 2}));
    EXPECT_EQ(p.props->keep, (model::Keep{.with_next = 0, .together = false, .widows = 1, .orphans = 1}));
    EXPECT_EQ(*p.list, (std::optional(model::List{model::Bullet{U'\u2022'}, 0, 14.0})));
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_list));
    EXPECT_EQ(para_at(*this, 0), paragraph("a"));
}

TEST_F(ParagraphEdits, TrackingOnOneWordSplitsTheRunInThree) {
    open_story({paragraph("one two three")});
    put_caret({0, 4}, {0, 7});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_tracking(e, 50, w, cx); });
    const auto& runs = para_at(*this, 0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "two");
    EXPECT_EQ(runs[1].props->tracking, 50.0f);
    EXPECT_EQ(runs[0].props->tracking, std::nullopt);

    // A caret without selected text changes no run.
    put_caret({0, 2});
    const std::size_t before = steps();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_tracking(e, 80, w, cx); });
    EXPECT_EQ(steps(), before);
}

TEST_F(ParagraphEdits, ANewFamilyKeepsTheBoldItalicTheRunShows) {
    Para para = paragraph("word");
    para.runs[0].props->font = model::FontRequest{"Noto Sans", 700, true, 100};
    open_story({para});
    put_caret({0, 0}, {0, 4});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_font_family(e, "Noto Serif", w, cx); });
    EXPECT_EQ(para_at(*this, 0).runs[0].props->font, (model::FontRequest{"Noto Serif", 700, true, 100}));
}

TEST_F(ParagraphEdits, LengthsAndLeadingAreBounded) {
    open_story({paragraph("a")});
    put_caret({0, 0});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        set_paragraph_length(e, ParagraphLength::IndentFirst, 5000, w, cx);
        set_leading(e, 0.5, w, cx);
    });
    EXPECT_EQ(para_at(*this, 0).props->indent_first, 2000.0f);
    EXPECT_EQ(para_at(*this, 0).props->leading, model::Leading::fixed(1.0f));
}

}  // namespace
}  // namespace quirel_app::editor::testing

#include <gtest/gtest.h>

#include "quirel_app/editor/refs/views/cross_ref_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

model::Run special(model::RunSpecial what) {
    model::Run run;
    run.special = std::move(what);
    return run;
}

// Every run that stands for an inline object, in order.
std::vector<model::RunSpecial> specials(const model::Para& para) {
    std::vector<model::RunSpecial> out;
    for (const model::Run& run : para.runs)
        if (run.special) out.push_back(*run.special);
    return out;
}

using TextRefsSheets = TextSheetWindow;

TEST_F(TextRefsSheets, AnAnchorNameOfSpacesInsertsNothingAndAPaddedOneIsTrimmed) {
    open_story({paragraph("word")}, std::pair{model::TextPos{0, 4}, model::TextPos{0, 4}});
    act<quirel::InsertAnchor>(on_insert_anchor);
    ASSERT_EQ(dialogs(), 1u);
    const std::size_t before = steps();
    type_text("anchor-name", "   ");
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before);

    act<quirel::InsertAnchor>(on_insert_anchor);
    type_text("anchor-name", "  intro  ");
    click("sheet-ok");
    EXPECT_EQ(specials(para(0)), (std::vector<model::RunSpecial>{model::Anchor{"intro"}}));
    EXPECT_EQ(last_label(), "Typing");
}

TEST_F(TextRefsSheets, CrossReferencePatternsFollowTheLanguageButTextAloneNever) {
    const refs::ReferenceTarget anchor{refs::ReferenceTarget::Kind::Anchor, "intro", "intro: word"};
    for (const texts::Language language : {texts::Language::English, texts::Language::German}) {
        texts::set_ui_language(language);
        EXPECT_EQ(refs::cross_ref_of(anchor, 2).template_, "{text}");
    }
    EXPECT_EQ(refs::cross_ref_of(anchor, 0).template_, "„{text}“ auf Seite {page}");
    EXPECT_EQ(refs::cross_ref_of(anchor, 1).missing, "[fehlender Verweis]");
    texts::set_ui_language(texts::Language::English);

    model::Para target = paragraph("word");
    target.runs.push_back(special(model::Anchor{"intro"}));
    open_story({target, paragraph("see ")}, std::pair{model::TextPos{1, 4}, model::TextPos{1, 4}});
    texts::set_ui_language(texts::Language::German);
    act<quirel::InsertCrossRef>(on_insert_cross_ref);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_TRUE(node("xref-target-0"));
    click("xref-format-0");
    click("sheet-ok");
    const auto inserted = specials(para(1));
    ASSERT_EQ(inserted.size(), 1u);
    const auto& reference = std::get<model::CrossRef>(inserted[0]);
    EXPECT_EQ(reference.target, model::CrossRefTarget(model::Anchor{"intro"}));
    EXPECT_EQ(reference.template_, "„{text}“ auf Seite {page}");
}

TEST_F(TextRefsSheets, AnIndexEntryGoesRightAfterTheSelectionWhicheverEndTheCaretIs) {
    model::Para word = paragraph("a ");
    word.runs.push_back(special(model::Footnote{"x"}));
    word.runs.push_back(model::new_paragraph(std::nullopt, "word b").runs[0]);
    // "a " (2), the object (3), "word" (4): the selection runs backwards over the object and the word.
    open_story({word}, std::pair{model::TextPos{0, 9}, model::TextPos{0, 2}});
    act<quirel::InsertIndexEntry>(on_insert_index_entry);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_NE(gui_kit::testing::texts_under(h.window(), "index-term").find("word"), std::string::npos);
    click("sheet-ok");
    const model::Para& marked = para(0);
    std::size_t offset = 0;
    std::optional<std::size_t> at;
    for (const model::Run& run : marked.runs) {
        if (run.special && std::holds_alternative<model::IndexTerm>(*run.special)) at = offset;
        offset += run.length();
    }
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, 9u);
    EXPECT_EQ(std::get<model::IndexTerm>(specials(marked).back()).term, "word");
    EXPECT_EQ(last_label(), "Index entry");
}

TEST_F(TextRefsSheets, EditFootnoteNeedsTheMarkerRightBeforeTheCaret) {
    model::Para noted = paragraph("a");
    noted.runs.push_back(special(model::Footnote{"old note"}));
    noted.runs.push_back(model::new_paragraph(std::nullopt, "bc").runs[0]);
    open_story({noted}, std::pair{model::TextPos{0, 5}, model::TextPos{0, 5}});
    act<quirel::EditFootnote>(on_edit_footnote);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(toast(), "Put the text cursor directly after a footnote number.");

    tab().caret = TextCaret{std::nullopt, kStory, {0, 4}, {0, 4}};
    act<quirel::EditFootnote>(on_edit_footnote);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_TRUE(shows("Edit footnote"));
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "footnote-text"), "old note");
    // The note is written in the sheet's whole width, as wide as its title line.
    const auto* field = node("footnote-text");
    ASSERT_NE(field, nullptr);
    EXPECT_GT(field->bounds.size.width, 300.0f);
    type_text("footnote-text", "  new note  ");
    click("sheet-ok");
    EXPECT_EQ(std::get<model::Footnote>(specials(para(0))[0]).text, "new note");
    EXPECT_EQ(last_label(), "Edit footnote");
}

}  // namespace
}  // namespace quirel_app::editor::testing

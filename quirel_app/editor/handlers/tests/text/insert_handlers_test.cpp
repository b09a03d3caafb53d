#include <functional>

#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/insert_handlers.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::Para;
using layout::model::TextPos;
using Handler = std::function<void(Editor&, gui::Window&, EditorContext&)>;

template <typename Action, auto handler>
Handler command() {
    return [](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, Action{}, w, cx); };
}

struct InsertHandlers : TextFixture {
    void SetUp() override { open_story({paragraph("ab")}); }
    void press(const Handler& handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, w, cx); });
    }
    const Para& para(std::size_t i) { return std::get<Para>(story().blocks[i]); }
};

TEST_F(InsertHandlers, EachCharacterReplacesTheSelection) {
    struct Case {
        Handler handler;
        const char* character;
    };
    const Case cases[] = {
        {command<quirel::InsertNbsp, on_insert_nbsp>(), "\u00A0"},
        {command<quirel::InsertBullet, on_insert_bullet>(), "\u2022"},
        {command<quirel::InsertEmDash, on_insert_em_dash>(), "\u2014"},
        {command<quirel::InsertEnDash, on_insert_en_dash>(), "\u2013"},
        {command<quirel::InsertEllipsis, on_insert_ellipsis>(), "\u2026"},
        {command<quirel::InsertNbHyphen, on_insert_nb_hyphen>(), "\u2011"},
        {command<quirel::InsertCopyright, on_insert_copyright>(), "\u00A9"},
        {command<quirel::InsertRegistered, on_insert_registered>(), "\u00AE"},
        {command<quirel::InsertTrademark, on_insert_trademark>(), "\u2122"},
        {command<quirel::InsertLineBreak, on_insert_line_break>(), "\u2028"},
        {command<quirel::InsertThinSpace, on_insert_thin_space>(), "\u2009"},
        {command<quirel::InsertFixedSpace, on_insert_fixed_space>(), "\u2002"},
        {command<quirel::InsertEighthSpace, on_insert_eighth_space>(), "\u200A"},
        {command<quirel::InsertSoftHyphen, on_insert_soft_hyphen>(), "\u00AD"},
    };
    for (const Case& c : cases) {
        put_caret({0, 0}, {0, layout::model::paragraph_text_length(para(0))});
        press(c.handler);
        EXPECT_EQ(plain(), c.character);
    }
}

TEST_F(InsertHandlers, TwoQuickBulletsAreOneStepAndAPageNumberItsOwn) {
    put_caret({0, 2});
    const std::size_t before = steps();
    press(command<quirel::InsertBullet, on_insert_bullet>());
    press(command<quirel::InsertBullet, on_insert_bullet>());
    EXPECT_EQ(steps(), before + 1);
    press(command<quirel::InsertPageNumber, on_insert_page_number>());
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(plain(), "ab\u2022\u2022\uFFFC");
    EXPECT_EQ(para(0).runs.back().special, layout::model::RunSpecial{layout::model::PageNumber{}});
}

TEST_F(InsertHandlers, APageBreakAtTheStartLeavesAnEmptyParagraph) {
    put_caret({0, 0});
    press(command<quirel::InsertPageBreak, on_insert_page_break>());
    ASSERT_EQ(story().blocks.size(), 2u);
    EXPECT_EQ(plain(), "\u2029ab");
    EXPECT_EQ(para(1).start, layout::model::ParaStart::NextPage);
    EXPECT_EQ(tab().caret->head, (TextPos{1, 0}));
}

TEST_F(InsertHandlers, TheDateKeepsTheFormatOfItsFirstInsertion) {
    EXPECT_EQ(text::date_format_for(texts::Language::Hungarian), "yyyy.MM.dd.");
    EXPECT_EQ(text::date_format_for(texts::Language::Slovak), "dd.MM.yyyy");
    put_caret({0, 2});
    press(command<quirel::InsertDateVariable, on_insert_date_variable>());
    texts::set_ui_language(texts::Language::German);
    press(command<quirel::InsertDateVariable, on_insert_date_variable>());
    texts::set_ui_language(texts::Language::English);
    const auto& variables = tab().history().current_state().layout.variables;
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].kind, layout::model::TextVariableKind{layout::model::DateVariable{"dd/MM/yyyy"}});
    EXPECT_EQ(plain(), "ab\uFFFC\uFFFC");
}

TEST_F(InsertHandlers, CaseCommands) {
    put_caret({0, 0}, {0, 2});
    press(command<quirel::ChangeCase, on_change_case>());
    EXPECT_EQ(plain(), "AB");
    press(command<quirel::CaseTitle, on_case_title>());
    EXPECT_EQ(plain(), "Ab");
    press(command<quirel::CaseLower, on_case_lower>());
    EXPECT_EQ(plain(), "ab");
}

}  // namespace
}  // namespace quirel_app::editor::testing

#include "quirel_app/editor/text/inline_insert.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::Para;
using layout::model::TextPos;

struct InlineInsert : TextFixture {
    template <typename F>
    void edit(F&& f) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { f(e, w, cx); });
    }
    const Para& para(std::size_t i) { return std::get<Para>(story().blocks[i]); }
};

TEST_F(InlineInsert, DateTwiceGivesOneDefinitionAndTwoReferences) {
    open_story({paragraph("ab")});
    put_caret({0, 1});
    for (int i = 0; i < 2; ++i)
        edit([](Editor& e, gui::Window& w, EditorContext& cx) {
            text::insert_text_variable(e, "date", layout::model::TextVariable{}, w, cx);
        });
    const auto& variables = tab().history().current_state().layout.variables;
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].name, "date");
    EXPECT_EQ(plain(), "a\uFFFC\uFFFCb");
    EXPECT_EQ(tab().caret->head, (TextPos{0, 7}));
}

TEST_F(InlineInsert, APageNumberInABoldWordIsBold) {
    Para p = paragraph("");
    layout::model::Run bold;
    bold.text = "bold";
    bold.props->font = layout::model::FontRequest{"Helvetica", 700, false, 100};
    p.runs.push_back(bold);
    open_story({p});
    put_caret({0, 2});
    layout::model::Run number;
    number.special = layout::model::RunSpecial{layout::model::PageNumber{}};
    edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
        text::insert_inline_at_caret(e, number, w, cx);
    });
    ASSERT_EQ(para(0).runs.size(), 3u);
    EXPECT_TRUE(para(0).runs[1].is_object());
    EXPECT_EQ(para(0).runs[1].props->font->weight, 700);
    EXPECT_EQ(tab().caret->head, (TextPos{0, 5}));
}

// The object takes the whole run before it, its link with it; at a paragraph's start it takes the
// default settings and no link, whatever run follows.
TEST(InsertObjectRun, TheObjectInALinkedWordKeepsTheLink) {
    const layout::model::Link site = layout::model::UrlLink{"https://folvane.example"};
    layout::model::Run plain_run;
    plain_run.text = "see ";
    layout::model::Run linked;
    linked.text = "site";
    linked.style = "emphasis";
    linked.link = site;
    linked.props->font = layout::model::FontRequest{"Helvetica", 700, false, 100};
    Para plain_first;
    plain_first.runs = {plain_run, linked};
    Para linked_first;
    linked_first.runs = {linked, plain_run};
    struct Case {
        const Para& para;
        std::size_t offset;
        std::size_t object_index;
        bool keeps_link;
    };
    const Case cases[] = {{plain_first, 6, 2, true},   {plain_first, 8, 2, true},
                          {plain_first, 2, 1, false},  {plain_first, 0, 0, false},
                          {linked_first, 0, 0, false}, {linked_first, 2, 1, true}};
    for (const Case& c : cases) {
        const std::string where = c.para.runs[0].text + "@" + std::to_string(c.offset);
        layout::model::Story story;
        story.blocks.push_back(c.para);
        layout::model::Run object;
        object.special = layout::model::RunSpecial{layout::model::PageNumber{}};
        ASSERT_TRUE(text::insert_object_run(story, {0, c.offset}, object)) << where;
        const auto& runs = std::get<Para>(story.blocks[0]).runs;
        ASSERT_LT(c.object_index, runs.size()) << where;
        const auto& made = runs[c.object_index];
        EXPECT_TRUE(made.is_object()) << where;
        EXPECT_EQ(made.link.has_value(), c.keeps_link) << where;
        if (c.keeps_link) {
            EXPECT_EQ(*made.link, site) << where;
            EXPECT_EQ(made.style, "emphasis") << where;
            EXPECT_EQ(*made.props, *linked.props) << where;
        } else {
            EXPECT_FALSE(made.style) << where;
            EXPECT_EQ(*made.props, layout::model::CharProps{}) << where;
        }
    }
}

TEST_F(InlineInsert, APageBreakReplacesTheSelectionAndStartsTheNextPage) {
    open_story({paragraph("hello")});
    put_caret({0, 1}, {0, 3});
    edit([](Editor& e, gui::Window& w, EditorContext& cx) {
        text::type_paragraph_break(e, layout::model::ParaStart::NextPage, w, cx);
    });
    EXPECT_EQ(plain(), "h\u2029lo");
    EXPECT_EQ(para(1).start, layout::model::ParaStart::NextPage);
    EXPECT_EQ(tab().caret->head, (TextPos{1, 0}));
}

}  // namespace
}  // namespace quirel_app::editor::testing

#include <gtest/gtest.h>

#include "quirel_app/editor/sheets/views/auto_styles_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;
using auto_styles::parse_rule_lines;

const std::vector<std::pair<std::string, std::string>> kStyles{{"bold", "Bold"}, {"char-2", "Fett Kursiv"}};

TEST(AutoStyleRules, LinesSplitAtTheLastArrowAndNameAStyleByIdOrName) {
    struct Case {
        std::string_view text;
        std::vector<model::GrepRule> rules;
        std::size_t left_out;
    };
    const Case cases[] = {
        {"a=>b => bold", {{"a=>b", "bold"}}, 0},
        {"\\d+ => BOLD\r\n", {{"\\d+", "bold"}}, 0},
        {"x => fett kursiv", {{"x", "char-2"}}, 0},
        {"x => CHAR-2", {{"x", "char-2"}}, 0},
        {"( => Bold", {}, 1},
        {"no arrow here\n => Bold\nx => Missing", {}, 3},
        {"\n   \n\t\nx => Bold\n\n", {{"x", "bold"}}, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_rule_lines(c.text, kStyles);
        EXPECT_EQ(parsed.rules, c.rules) << c.text;
        EXPECT_EQ(parsed.left_out, c.left_out) << c.text;
    }

    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "x" + std::to_string(i) + " => Bold\n";
    const auto parsed = parse_rule_lines(forty, kStyles);
    EXPECT_EQ(parsed.rules.size(), 32u);
    EXPECT_EQ(parsed.rules.back().pattern, "x31");
    EXPECT_EQ(parsed.left_out, 8u);
}

struct AutoStylesView : TextSheetWindow {
    void open_sheet(std::vector<model::GrepRule> rules) {
        doc_format::DocumentState state = story_state({model::new_paragraph("body", "1 2")});
        model::ParaExtras body;
        body.id = "body";
        body.grep = std::move(rules);
        state.layout.styles.paragraph_extras.push_back(body);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
        tab().caret = TextCaret{std::nullopt, kStory, {0, 1}, {0, 1}};
        run([](Editor& e, gui::Window& w, EditorContext& cx) { auto_styles::open_auto_styles(e, w, cx); });
        settle();
    }
    const model::ParaExtras& extras() {
        for (const model::ParaExtras& e : tab().history().current_state().layout.styles.paragraph_extras)
            if (e.id == "body") return e;
        return tab().history().current_state().layout.styles.paragraph_extras.front();
    }
};

TEST_F(AutoStylesView, ApplyReadsTheOpeningLinesBackInGermanAndTellsWhatWasLeftOut) {
    texts::set_ui_language(texts::Language::German);
    open_sheet({{"\\d+", "bold"}});
    ASSERT_EQ(dialogs(), 1u);
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(extras().grep, (std::vector<model::GrepRule>{{"\\d+", "bold"}}));
    EXPECT_EQ(toast(), "");

    texts::set_ui_language(texts::Language::English);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { auto_styles::open_auto_styles(e, w, cx); });
    settle();
    type_text("auto-styles-rules", "( => Bold\nx => Bold");
    click("sheet-ok");
    EXPECT_EQ(extras().grep, (std::vector<model::GrepRule>{{"x", "bold"}}));
    EXPECT_EQ(toast(), "1 lines were left out: check the pattern and the character style name.");
}

TEST_F(AutoStylesView, TheCountShowsOnlyForWordsAndLetters) {
    open_sheet({});
    EXPECT_FALSE(node("auto-until-0"));
    click("auto-nested-style");
    click("auto-nested-style-dropdown-menu-item-1");
    EXPECT_TRUE(node("auto-until-0")->states.selected);
    EXPECT_TRUE(node("auto-count"));
    click("auto-until-2");
    EXPECT_FALSE(node("auto-count"));
    click("auto-until-1");
    EXPECT_TRUE(node("auto-count"));
}

}  // namespace
}  // namespace quirel_app::editor::testing

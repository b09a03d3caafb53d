#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "layout/model/text_edit.hpp"

#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/status_bar.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::testing {
namespace {

using namespace layout::model;

TEST(StatusBar, ZoomReadsWholePerCentsHalvesToEven) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "100%"}, {0.3333, "33%"}, {0.125, "12%"}, {0.135, "14%"}};
    for (const auto& [zoom, text] : cases) EXPECT_EQ(bars::zoom_label(zoom), text) << zoom;
}

TEST(StatusBar, PageButtonsStopAtTheEnds) {
    struct Case {
        std::size_t current, pages;
        bool back, forward;
    };
    const Case cases[] = {{0, 5, true, false}, {4, 5, false, true}, {2, 5, false, false}, {0, 1, true, true}};
    for (const Case& c : cases) {
        const bars::PageButtons off = bars::page_buttons(c.current, c.pages);
        EXPECT_EQ(off.back_disabled, c.back) << c.current << " of " << c.pages;
        EXPECT_EQ(off.forward_disabled, c.forward) << c.current << " of " << c.pages;
    }
}

TEST(StatusBar, PagesAndCountsReadInTheirTexts) {
    Document d = default_styles(layout::model::Setup{});
    d.pages.resize(12);
    d.sections = {Section{0, 1, NumberStyle::RomanLower, "", ""}};
    EXPECT_EQ(bars::page_of_text(&d, 2), "Page iii of 12");
    EXPECT_EQ(bars::page_of_text(nullptr, 0), "Page  of 0");
    EXPECT_EQ(bars::word_count_text(bars::count_document_words(Document{}, 1)), "0 words, 0 characters");
}

// Each edit builds on the one before, as a session's states do: counted through the memo, every state
// gives what a count of the whole text gives.
TEST(StatusBar, AMemoOfTheLastCountCountsWhatTheWholeTextCounts) {
    Document d;
    Story story;
    story.id = 1;
    for (int i = 0; i < 300; ++i) story.blocks.push_back(new_paragraph(std::nullopt, "one two  three"));
    d.stories.push_back(base::Cow<Story>(story));
    const auto blocks = [](Document& doc) -> BlockList& { return doc.stories.make_mut(0).make_mut().blocks; };
    Table table;
    table.columns = {10, 10};
    table.rows = {10};
    table.cells = {Cell{0, 0, 1, 1, {new_paragraph(std::nullopt, "left cell")}, {}, {}},
                   Cell{0, 1, 1, 1, {new_paragraph(std::nullopt, "right")}, {}, {}}};
    const std::pair<const char*, std::function<void(Document&)>> edits[] = {
        {"no change", [](Document&) {}},
        {"a word added",
         [&](Document& doc) { blocks(doc).make_mut(150) = new_paragraph(std::nullopt, "a b c"); }},
        {"a paragraph put first",
         [&](Document& doc) { blocks(doc).insert(blocks(doc).begin(), new_paragraph(std::nullopt, "new")); }},
        {"a paragraph removed", [&](Document& doc) { blocks(doc).erase(blocks(doc).begin() + 200); }},
        {"a table", [&](Document& doc) { blocks(doc).insert(blocks(doc).begin() + 90, Block(table)); }},
        {"the story twice", [](Document& doc) { doc.stories.push_back(doc.stories[0]); }},
        {"no stories", [](Document& doc) { doc.stories.clear(); }},
    };
    bars::WordCountMemo memo;
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit(d);
        const CountedWords kept = bars::count_document_words(d, 1, memo);
        const CountedWords whole = bars::count_document_words(d, 1);
        EXPECT_EQ(kept.words, whole.words);
        EXPECT_EQ(kept.characters, whole.characters);
    }
}

struct StatusBarView : BarsFixture {
    StatusBarView() {
        show([](Editor& e, gui::Window& w, EditorContext& cx) {
            std::vector<gui::AnyElement> out;
            out.push_back(gui::div().flex_col().w(gui::px(400)).child(status_bar(e, w, cx)).into_element());
            return out;
        });
    }
    void cache_findings(std::size_t n) {
        std::vector<print_check::Finding> findings(n,
                                                   print_check::Finding{0, 1, print_check::OffPage{}, false});
        tab().print_check = {tab().history().edit_count,
                             std::make_shared<const std::vector<print_check::Finding>>(std::move(findings)),
                             1, nullptr};
        redraw();
    }
};

TEST_F(StatusBarView, CountsWhatToCheckAndOpensThePrintCheck) {
    open(state_with({}, 3));
    cache_findings(3);
    EXPECT_TRUE(shows("'3 things to check'")) << h.dump();
    run([](Editor& e, gui::Window&, EditorContext&) { e.panels_shown = false; });
    ASSERT_TRUE(h.input().hover("print-check"));
    ASSERT_TRUE(h.input().click("print-check"));
    EXPECT_EQ(read().inspector_tab, 3);
    EXPECT_TRUE(read().panels_shown);
    cache_findings(0);
    EXPECT_TRUE(shows("'Ready to print'"));
}

TEST_F(StatusBarView, ShowsTheWordCountOnlyInTheAdvancedMode) {
    open(state_with({}, 3));
    EXPECT_TRUE(shows("first-page"));
    EXPECT_FALSE(shows("status-words"));
    ui::set_interface_mode(1, h.app);
    redraw();
    EXPECT_TRUE(shows("status-words"));
    tab().history().edited_template = 5;
    redraw();
    EXPECT_FALSE(shows("first-page")) << "no page navigation while a template is edited";
}

}  // namespace
}  // namespace quirel_app::editor::testing

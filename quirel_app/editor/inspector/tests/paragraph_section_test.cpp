#include <gtest/gtest.h>

#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;
using model::Para;

struct ParagraphSection : BarsFixture {
    ParagraphSection() {
        h.window().resize({360, 900});
        show([](Editor& e, gui::Window& w, EditorContext& cx) {
            std::vector<gui::AnyElement> out;
            if (auto section = inspector::paragraph_section(e, w, cx))
                out.push_back(gui::div().w(gui::px(320)).child(std::move(*section)).into_element());
            return out;
        });
    }
    void open_story(model::BlockList blocks, model::TextPos anchor, model::TextPos head) {
        open(story_state(std::move(blocks)));
        tab().caret = TextCaret{std::nullopt, kStory, anchor, head};
        redraw();
    }
    const Para& para(std::size_t i) { return std::get<Para>(find_story(document(), kStory)->blocks[i]); }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    float top(std::string_view id) {
        const gui::FrameNode* n = node(id);
        EXPECT_TRUE(n) << id;
        return n ? n->bounds.origin.y : 0;
    }
    void click(std::string_view id) {
        ASSERT_TRUE(h.input().click(id)) << id;
        redraw();
    }
};

TEST_F(ParagraphSection, IsAbsentWithoutACaretAndGrowsInTheAdvancedMode) {
    open(story_state({paragraph("one")}));
    redraw();
    EXPECT_FALSE(node("para-before"));

    tab().caret = TextCaret{std::nullopt, kStory, {0, 1}, {0, 1}};
    redraw();
    for (const char* id :
         {"para-align-0", "para-before", "para-first", "para-list", "para-language", "para-drop-0"})
        EXPECT_TRUE(node(id)) << id;
    for (const char* id : {"para-right", "para-grid", "para-keep", "para-tabs", "para-extras"})
        EXPECT_FALSE(node(id)) << id;

    ui::set_interface_mode(1, h.app);
    redraw();
    EXPECT_LT(top("para-first"), top("para-right"));
    EXPECT_LT(top("para-right"), top("para-list"));
    EXPECT_LT(top("para-drop-0"), top("para-grid"));
    EXPECT_LT(top("para-grid"), top("para-keep"));
    EXPECT_LT(top("para-keep"), top("para-tabs"));
    EXPECT_TRUE(node("para-extras"));
}

TEST_F(ParagraphSection, AlignmentTellsJustifiedLastLinesApart) {
    struct Case {
        model::Align align;
        const char* selected;
    };
    const Case cases[] = {{model::Align::justify(model::AlignKind::Justify), "para-align-4"},
                          {model::Align::justify(model::AlignKind::Left), "para-align-3"},
                          {model::Align::justify(model::AlignKind::Center), "para-align-3"},
                          {model::Align::right(), "para-align-2"}};
    for (const Case& c : cases) {
        Para p = paragraph("text");
        p.props->align = c.align;
        open_story({p}, {0, 0}, {0, 0});
        ASSERT_TRUE(node(c.selected));
        EXPECT_TRUE(node(c.selected)->states.selected) << c.selected;
    }
    click("para-align-4");
    EXPECT_EQ(para(0).props->align, model::Align::justify(model::AlignKind::Justify));
    click("para-align-3");
    EXPECT_EQ(para(0).props->align, model::Align::justify(model::AlignKind::Left));
}

TEST_F(ParagraphSection, SpacingShowsTheCaretsParagraphAndReachesAllSelected) {
    model::BlockList blocks;
    for (float before : {3.0f, 6.0f, 9.0f}) {
        Para p = paragraph("text");
        p.props->space_before = before;
        blocks.push_back(p);
    }
    // The text attributes describe where the selection starts.
    open_story(std::move(blocks), {2, 1}, {1, 2});
    EXPECT_TRUE(shows("textbox#para-before =6 [")) << h.dump();

    model::BlockList three(3, paragraph("text"));
    for (std::size_t i = 0; i < 3; ++i)
        std::get<Para>(three.make_mut(i)).props->space_before = 3.0f * (i + 1);
    open_story(std::move(three), {0, 0}, {2, 1});
    type_into("para-before", "5000");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(para(i).props->space_before, 2000.0f) << i;
    EXPECT_EQ(last_label(), "Paragraph");
    type_into("para-after", "-5000");
    EXPECT_EQ(para(1).props->space_after, -2000.0f);
}

TEST_F(ParagraphSection, LanguageButtonNamesTheTableAndClearsToTheDocuments) {
    Para german = paragraph("Wort");
    german.runs[0].props->language = std::string("de");
    open_story({german}, {0, 0}, {0, 4});
    EXPECT_EQ(node("para-language")->label, "Deutsch");

    click("para-language");
    click("para-language-dropdown-menu-item-0");
    EXPECT_EQ(last_label(), "Language");
    EXPECT_EQ(node("para-language")->label, "Document language");

    Para other = paragraph("word");
    other.runs[0].props->language = std::string("xx");
    open_story({other}, {0, 0}, {0, 0});
    EXPECT_EQ(node("para-language")->label, "Document language");
}

TEST_F(ParagraphSection, BigFirstLetterKeepsTheLettersShown) {
    Para with_two = paragraph("Once");
    with_two.props->drop_cap = model::ThreeState<model::DropCap>(model::DropCap{2, 2});
    open_story({paragraph("Plain"), with_two}, {0, 0}, {0, 0});
    click("para-drop-2");
    EXPECT_EQ(para(0).props->drop_cap, model::ThreeState<model::DropCap>(model::DropCap{3, 1}));

    tab().caret = TextCaret{std::nullopt, kStory, {1, 0}, {1, 0}};
    redraw();
    EXPECT_TRUE(node("para-drop-1")->states.selected);
    click("para-drop-2");
    EXPECT_EQ(para(1).props->drop_cap, model::ThreeState<model::DropCap>(model::DropCap{3, 2}));
    click("para-drop-0");
    EXPECT_EQ(para(1).props->drop_cap, model::set_to_none<model::DropCap>());
}

}  // namespace
}  // namespace quirel_app::editor::testing

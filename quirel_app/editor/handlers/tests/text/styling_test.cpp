#include "quirel_app/editor/handlers/tests/text/text_commands_fixture.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"

namespace quirel_app::editor::testing {
namespace {

model::Para bold_word() {
    model::Para para = model::new_paragraph(std::nullopt, "a ");
    model::Run bold;
    bold.text = "bold";
    bold.props->font = model::FontRequest{"DejaVu Sans", 700, false, 100};
    para.runs.push_back(bold);
    para.runs.push_back(model::new_paragraph(std::nullopt, " word").runs.front());
    return para;
}

model::Table one_cell() {
    model::Table table;
    table.columns = {50};
    table.rows = {20};
    model::Cell cell;
    cell.paragraphs = {model::new_paragraph(std::nullopt, "cell")};
    table.cells.push_back(cell);
    return table;
}

// Story 40: a bold word, an empty paragraph, a table and "end"; story 41: "other". Frames 50 and 51.
struct Styling : TextCommands {
    void SetUp() override {
        TextCommands::SetUp();
        model::Para empty;
        open(text_document(
            {{text_frame(50, 40), text_frame(51, 41)}},
            {story_of(40, {bold_word(), empty, one_cell(), model::new_paragraph(std::nullopt, "end")}, {50}),
             story_of(41, {model::new_paragraph(std::nullopt, "other")}, {51})}));
    }
    std::vector<std::uint16_t> weights(Id id, std::size_t i) {
        std::vector<std::uint16_t> out;
        for (const model::Run& run : para(id, i).runs)
            out.push_back(run.props->font ? run.props->font->weight : 0);
        return out;
    }
    const model::Cell& cell() { return std::get<model::Table>(story(40).blocks[2]).cells[0]; }
};

TEST_F(Styling, ACollapsedCaretBoldsItsParagraphAndBoldIntoRegularIsAllRegular) {
    put_caret(40, {0, 1});
    act<quirel::Bold>(on_bold);
    // Each run keeps its own family, now set explicitly.
    EXPECT_EQ(weights(40, 0), (std::vector<std::uint16_t>{700, 700, 700}));
    EXPECT_EQ(para(40, 0).runs[1].props->font->family, "DejaVu Sans");
    EXPECT_EQ(para(40, 0).runs[0].props->font->family, para(40, 0).runs[2].props->font->family);
    EXPECT_TRUE(para(40, 1).runs.empty());
    EXPECT_EQ(last_label(), "Bold");

    // From inside the bold word to the end of the paragraph: the first character is bold, so all go regular.
    open(text_document({{text_frame(50, 40)}}, {story_of(40, {bold_word()}, {50})}));
    put_caret(40, {0, 3}, {0, 11});
    act<quirel::Bold>(on_bold);
    EXPECT_EQ(weights(40, 0), (std::vector<std::uint16_t>{0, 700, 400, 400}));
    EXPECT_EQ(model::paragraph_text(para(40, 0)), "a bold word");
}

TEST_F(Styling, ASelectionShowsAndTogglesItsFirstCharacterNotTheTextBeforeIt) {
    struct Case {
        model::TextPos anchor, head;
        bool shown_bold;
        std::vector<std::uint16_t> weights;
    };
    // "a " plain, "bold" bold, " word" plain.
    const Case cases[] = {
        {{0, 2}, {0, 6}, true, {0, 400, 0}},      // the bold word alone goes regular
        {{0, 6}, {0, 11}, false, {0, 700, 700}},  // the plain text right after it goes bold
        {{0, 11}, {0, 6}, false, {0, 700, 700}},  // the same, selected backwards
    };
    for (const Case& c : cases) {
        open(text_document({{text_frame(50, 40)}}, {story_of(40, {bold_word()}, {50})}));
        put_caret(40, c.anchor, c.head);
        const auto shown = text::text_attrs_at_caret(read());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->bold, c.shown_bold) << c.anchor.offset << ".." << c.head.offset;
        act<quirel::Bold>(on_bold);
        EXPECT_EQ(weights(40, 0), c.weights) << c.anchor.offset << ".." << c.head.offset;
    }
}

TEST_F(Styling, FramesWithoutACaretChangeWholeStoriesButNotTheirCells) {
    const model::Cell before = cell();
    select({50, 51});
    act<quirel::Bold>(on_bold);
    EXPECT_EQ(weights(40, 0), (std::vector<std::uint16_t>{700, 700, 700}));
    EXPECT_EQ(weights(40, 3), (std::vector<std::uint16_t>{700}));
    EXPECT_EQ(weights(41, 0), (std::vector<std::uint16_t>{700}));
    ASSERT_EQ(para(40, 1).runs.size(), 1u);
    EXPECT_EQ(para(40, 1).runs[0].text, "");
    EXPECT_EQ(para(40, 1).runs[0].props->font->weight, 700);
    EXPECT_EQ(cell(), before);

    act<quirel::Italic>(on_italic);
    EXPECT_TRUE(para(41, 0).runs[0].props->font->italic);
    EXPECT_EQ(para(41, 0).runs[0].props->font->weight, 700);
}

TEST_F(Styling, TheCaretInACellBoldsTheCellsParagraphAndNotItsFramesText) {
    select({50});
    tab().caret.reset();
    tab().cell_selection = CellSelection{40, 2, 0, 0, std::nullopt, model::TextPos{0, 1}};
    act<quirel::Bold>(on_bold);
    ASSERT_EQ(cell().paragraphs.size(), 1u);
    ASSERT_EQ(cell().paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(cell().paragraphs[0].runs[0].props->font->weight, 700);
    EXPECT_EQ(weights(40, 0), (std::vector<std::uint16_t>{0, 700, 0}));
    EXPECT_EQ(weights(40, 3), (std::vector<std::uint16_t>{0}));
}

TEST_F(Styling, UnderlineLeavesTheFontUnset) {
    put_caret(40, {3, 0}, {3, 3});
    act<quirel::Underline>(on_underline);
    ASSERT_EQ(para(40, 3).runs.size(), 1u);
    EXPECT_EQ(para(40, 3).runs[0].props->underline, true);
    EXPECT_FALSE(para(40, 3).runs[0].props->font.has_value());
    const std::size_t before = steps();
    put_caret(40, {3, 1});
    tab().caret.reset();
    select({});
    act<quirel::Underline>(on_underline);
    EXPECT_EQ(steps(), before);
}

TEST_F(Styling, CapitalsUseTheFullMappingsAndHyphensStartWords) {
    struct Case {
        const char* text;
        void (*handler)(Editor&, gui::Window&, EditorContext&);
        const char* result;
    };
    const Case cases[] = {
        {"straße", [](Editor& e, gui::Window& w, EditorContext& cx) { on_change_case(e, {}, w, cx); },
         "STRASSE"},
        {"a-b c", [](Editor& e, gui::Window& w, EditorContext& cx) { on_case_title(e, {}, w, cx); }, "A-B C"},
    };
    for (const Case& c : cases) {
        open(text_document({{text_frame(50, 40)}},
                           {story_of(40, {model::new_paragraph(std::nullopt, c.text)}, {50})}));
        put_caret(40, {0, 0}, {0, std::string_view(c.text).size()});
        run(c.handler);
        EXPECT_EQ(model::paragraph_text(para(40, 0)), c.result);
        EXPECT_EQ(last_label(), "Capitals");
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing

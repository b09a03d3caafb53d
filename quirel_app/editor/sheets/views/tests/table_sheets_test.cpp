#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "layout/model/tables.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/footnotes/views/note_sheet_view.hpp"
#include "quirel_app/editor/refs/note_sheet.hpp"
#include "quirel_app/editor/sheet_controls/table_options_sheet.hpp"
#include "quirel_app/editor/sheet_controls/table_sheets.hpp"
#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/tests/field_typing.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

constexpr Id kStory = 40;

// Story 40: a paragraph, then a 3 × 2 table whose cell (0, 0) holds three paragraphs.
doc_format::DocumentState table_state(std::optional<std::string> table_style = std::nullopt) {
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(1);
    model::Table table = model::new_table(3, 2, 1, 100);
    table.style = std::move(table_style);
    table.cells[0].paragraphs = {model::new_paragraph(std::nullopt, "a"),
                                 model::new_paragraph(std::nullopt, "b"),
                                 model::new_paragraph(std::nullopt, "c")};
    model::Story story;
    story.id = kStory;
    story.blocks = {model::new_paragraph(std::nullopt, "x"), table};
    d.stories.push_back(base::Cow<model::Story>(story));
    model::TableStyle plain;
    plain.id = "plain";
    plain.name = "Plain";
    plain.border = 1;
    model::TableStyle ruled;
    ruled.id = "ruled";
    ruled.name = "Ruled";
    ruled.border = 3;
    ruled.body.inset = 9;
    ruled.header.fill = model::Paint{model::Solid{model::SwatchRef{2}}};
    d.styles.tables.push_back(plain);
    d.styles.tables.push_back(ruled);
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

// An editor in a headless window with the kit's root, its sheets opening as the window's dialogs.
struct TableSheets : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui_kit::testing::KitHarness h{[](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                                       return gui::div().size_full().into_element();
                                   },
                                   {700, 900}};
    gui::Entity<Editor> editor = new_editor(h.app, h.window_id, {{}, {}, services(), nullptr});

    static std::shared_ptr<EditorServices> services() {
        auto s = recording_services(std::make_shared<ServiceLog>());
        s->open_sheet_dialog = sheets::open_sheet_dialog;
        return s;
    }
    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }
    void open(doc_format::DocumentState state) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
        tab().cell_selection = CellSelection{kStory, 1, 0, 0};
    }
    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    std::string dump() { return gui::headless::dump_tree(h.window()); }
    bool shows(std::string_view text) { return dump().find(text) != std::string::npos; }
    void type_into(std::string_view field, const char* text) { type_into_field(h, field, text); }
    // Types over the field and leaves it without Enter, which in the Insert Table sheet inserts.
    void type_and_leave(std::string_view field, const char* text) {
        ASSERT_TRUE(h.input().click(std::string(field) + "-field")) << field;
        h.input().press("a", gui::Modifiers{.control = true});
        h.window().dispatch_text_input({std::string(text)}, h.app);
        h.app.run_until_idle();
        h.window().blur();
        for (int frame = 0; frame < 2; ++frame) {
            h.window().refresh();
            h.app.run_until_idle();
        }
    }
    const model::Document& document() { return tab().history().current_state().layout; }
    const model::Table& table() {
        return std::get<model::Table>(model::find_story(document(), kStory)->blocks[1]);
    }
    std::size_t steps() { return tab().history().steps.size(); }
};

TEST_F(TableSheets, InsertTableOpensAtItsDefaultsAndRoundsIntoRange) {
    open(table_state());
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::open_table_sheet(e, std::nullopt, w, cx);
    });
    h.redraw();
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_TRUE(shows("Insert Table…"));
    for (const char* shown : {"#table-rows =4 ", "#table-cols =3 ", "#table-header =1 "})
        EXPECT_TRUE(shows(shown)) << shown;
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
    };
    for (const Case& c :
         {Case{"table-rows", "0", "#table-rows =1 "}, Case{"table-rows", "1000", "#table-rows =500 "},
          Case{"table-rows", "2.5", "#table-rows =3 "}, Case{"table-cols", "80", "#table-cols =50 "},
          Case{"table-header", "-1", "#table-header =0 "},
          Case{"table-header", "11", "#table-header =10 "}}) {
        type_and_leave(c.field, c.typed);
        EXPECT_TRUE(shows(c.shown)) << c.field << " " << c.typed;
    }
}

TEST_F(TableSheets, CancelAfterATableToolDragLeavesNoTable) {
    open(table_state());
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::open_table_sheet(e, geometry::Rect{10, 10, 200, 120}, w, cx);
    });
    h.redraw();
    ASSERT_TRUE(h.input().click("sheet-cancel"));
    h.redraw();
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(document().pages[0].items->empty());

    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::open_table_sheet(e, geometry::Rect{10, 10, 200, 120}, w, cx);
    });
    h.redraw();
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document().pages[0].items->size(), 1u) << "the drawn frame holds the new table";
}

TEST_F(TableSheets, TypedRowsThenEnterInsertTheTable) {
    open(table_state());
    tab().cell_selection.reset();
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::open_table_sheet(e, std::nullopt, w, cx);
    });
    h.redraw();
    // No click first: the sheet opens with Rows selected, so typing replaces it.
    h.window().dispatch_text_input({"6"}, h.app);
    h.input().press("enter");
    h.redraw();
    EXPECT_EQ(dialogs(), 0u);
    ASSERT_EQ(steps(), before + 1);
    ASSERT_TRUE(tab().cell_selection);
    const model::Story* story = model::find_story(document(), tab().cell_selection->story);
    ASSERT_NE(story, nullptr);
    const auto* made = std::get_if<model::Table>(&story->blocks[tab().cell_selection->block]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->rows.size(), 6u);
    EXPECT_EQ(made->columns.size(), 3u);
}

TEST_F(TableSheets, TypingInTheFootnoteSheetFillsTheNote) {
    open(table_state());
    tab().cell_selection.reset();
    tab().caret = TextCaret{std::nullopt, kStory, {0, 1}, {0, 1}};
    footnotes::NoteSheet::draw = &footnotes::note_sheet_render;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { footnotes::open_note_window(e, false, w, cx); });
    h.redraw();
    ASSERT_EQ(dialogs(), 1u);
    // No click first: the note's text takes the typing as the sheet opens.
    h.window().dispatch_text_input({"Note"}, h.app);
    h.redraw();
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    const auto& para = std::get<model::Para>(model::find_story(document(), kStory)->blocks[0]);
    std::optional<std::string> note;
    for (const model::Run& run : para.runs)
        if (run.special)
            if (const auto* footnote = std::get_if<model::Footnote>(&*run.special)) note = footnote->text;
    footnotes::NoteSheet::draw = nullptr;
    EXPECT_EQ(note, "Note");
}

TEST_F(TableSheets, TableOptionsOpenOnTheFirstCellOfATableJustInserted) {
    open(table_state());
    tab().cell_selection.reset();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::open_table_sheet(e, std::nullopt, w, cx);
    });
    h.redraw();
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    ASSERT_EQ(dialogs(), 0u);
    ASSERT_TRUE(tab().cell_selection);
    EXPECT_NE(tab().cell_selection->story, kStory) << "the new frame's story";
    run([](Editor& e, gui::Window& w, EditorContext& cx) { extras::open_table_options_sheet(e, w, cx); });
    h.redraw();
    EXPECT_EQ(dialogs(), 1u);
}

TEST_F(TableSheets, CellTextComesBackAsThreeParagraphsAfterAnUnchangedApply) {
    open(table_state());
    run([](Editor& e, gui::Window& w, EditorContext& cx) { sheets::open_cell_text_sheet(e, w, cx); });
    h.redraw();
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_TRUE(shows("Change cell text"));
    const std::string drawn = dump();
    const auto area = drawn.find("textbox#text-sheet-text =a\nb\nc ");
    ASSERT_NE(area, std::string::npos) << "the paragraphs joined by line feeds";
    EXPECT_LT(drawn.find("focused", area), drawn.find("text 'a'", area)) << "the text area has the focus";
    const std::size_t before = steps();
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(table().cells[0].paragraphs.size(), 3u);
    EXPECT_LE(steps(), before + 1);
}

struct TableOptions : TableSheets {
    void open_options(std::optional<std::string> style) {
        open(table_state(std::move(style)));
        run([](Editor& e, gui::Window& w, EditorContext& cx) { extras::open_table_options_sheet(e, w, cx); });
        h.redraw();
        ASSERT_EQ(dialogs(), 1u);
    }
    void choose_style(const char* name) {
        ASSERT_TRUE(h.input().click("to-style"));
        h.redraw();
        ASSERT_TRUE(h.input().click(name) || click_label(name)) << name;
        h.redraw();
    }
    bool click_label(std::string_view label) {
        const std::string d = dump();
        const auto at = d.find("\"" + std::string(label) + "\"");
        if (at == std::string::npos) return false;
        const auto line = d.rfind('#', at);
        const auto end = d.find(' ', line);
        return line != std::string::npos && h.input().click(d.substr(line + 1, end - line - 1));
    }
};

TEST_F(TableOptions, ItsRowsBelowTheFoldScrollIntoViewWithABar) {
    open_options("plain");
    h.redraw();
    ASSERT_TRUE(h.bounds("table-options-scroll-bar-thumb")) << "a bar shows there is more";
    const gui::Bounds view = *h.bounds("table-options-scroll");
    EXPECT_GT(h.bounds("to-text-size")->bottom(), view.bottom()) << "the last rows start below the fold";
    h.input().move_to(view.center());
    h.input().scroll(view.center(), {0, -1000});
    h.redraw();
    EXPECT_LE(h.bounds("to-text-size")->bottom(), view.bottom());
    EXPECT_LE(h.bounds("to-text-size")->right(), h.bounds("table-options-scroll-bar")->left());
}

TEST_F(TableOptions, HeadingRowsAreWholeNumbersUpToTwenty) {
    open_options("plain");
    for (const auto& [typed, shown] :
         {std::pair{"25", "#to-header =20 "}, {"2.5", "#to-header =3 "}, {"-1", "#to-header =0 "}}) {
        type_into("to-header", typed);
        EXPECT_TRUE(shows(shown)) << typed;
    }
}

TEST_F(TableOptions, AnEmptyTextSizeLeavesTheCellsAlone) {
    open_options("plain");
    const model::Table before = table();
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    EXPECT_EQ(dialogs(), 0u);
    for (std::size_t i = 0; i < before.cells.size(); ++i)
        for (std::size_t p = 0; p < before.cells[i].paragraphs.size(); ++p)
            for (std::size_t r = 0; r < before.cells[i].paragraphs[p].runs.size(); ++r)
                EXPECT_EQ(table().cells[i].paragraphs[p].runs[r].props->size,
                          before.cells[i].paragraphs[p].runs[r].props->size);
}

TEST_F(TableOptions, AnotherStyleBringsItsLookAndKeepsTheTablesSize) {
    open_options("plain");
    type_into("to-header", "2");
    type_into("to-col-width", "80");
    choose_style("Ruled");
    EXPECT_TRUE(shows("#to-header =2 ")) << "the heading rows stay";
    EXPECT_TRUE(shows("#to-col-width =80 ")) << "the column width stays";
    EXPECT_TRUE(shows("#to-inset =9 ")) << "the inset comes from the style";
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    EXPECT_EQ(table().style, "ruled");
    EXPECT_EQ(table().header_rows, 2u);
    EXPECT_EQ(table().columns[0], 80);
}

TEST_F(TableOptions, ANewStyleLeavesTheOpenedOneAsItWas) {
    open_options("plain");
    const model::TableStyle opened = document().styles.tables[0];
    ASSERT_TRUE(h.input().click("to-new-style"));
    h.redraw();
    type_and_leave("to-border", "5");
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    EXPECT_EQ(document().styles.tables[0], opened);
    ASSERT_TRUE(table().style.has_value());
    EXPECT_TRUE(table().style->starts_with("table-")) << *table().style;
}

TEST_F(TableOptions, ATableWithoutAStyleOpensOnTheBasicTable) {
    open_options(std::nullopt);
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    EXPECT_EQ(table().style, "basic-table");
}

}  // namespace
}  // namespace quirel_app::editor::testing

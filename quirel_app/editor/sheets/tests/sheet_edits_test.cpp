#include <gtest/gtest.h>

#include <string>

#include "layout/model/item_lookup.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/tables.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/para_extras/para_extras_edit.hpp"
#include "quirel_app/editor/refs/text_sheet_edits.hpp"
#include "quirel_app/editor/sheets/cell_edits.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/link_swatch_edits.hpp"
#include "quirel_app/editor/sheets/style_edits.hpp"
#include "quirel_app/editor/sheets/table_insert.hpp"
#include "quirel_app/editor/sheets/table_options.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;
using model::Para;
using model::TextPos;

using SheetEdits = TextFixture;

const model::Document& document(TextFixture& f) {
    return f.tab().history().current_state().layout;
}

model::Table six_row_table() {
    return model::new_table(6, 2, 0, 200);
}

TEST_F(SheetEdits, TableOptionsNumberStylesClampAndFillEmptyCells) {
    doc_format::DocumentState state = story_state({six_row_table(), paragraph("after")});
    auto& tables = state.layout.styles.tables;
    tables.clear();
    model::TableStyle one;
    one.id = "table-1";
    model::TableStyle three;
    three.id = "table-3";
    tables.push_back(one);
    tables.push_back(three);
    open(state);

    extras::TableOptionsRequest request;
    request.story = kStory;
    request.column = 1;
    request.heading_rows = 5;
    request.closing_rows = 5;
    request.column_width = 3;
    request.style = "table-3";
    request.new_style = true;
    request.style_name = "   ";
    request.text_size = 500.0f;
    request.heading_text_colour = std::optional<std::uint64_t>(7);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        extras::apply_table_options(e, request, w, cx);
    });

    const model::Document& d = document(*this);
    ASSERT_EQ(d.styles.tables.size(), 3u);
    EXPECT_EQ(d.styles.tables[2].id, "table-4");
    const model::Table& table = std::get<model::Table>(story().blocks[0]);
    EXPECT_EQ(table.header_rows, 5u);
    EXPECT_EQ(table.footer_rows, 1u);
    EXPECT_EQ(table.columns[1], 6.0);
    EXPECT_EQ(table.style, "table-4");
    for (const model::Cell& cell : table.cells) {
        ASSERT_EQ(cell.paragraphs[0].runs.size(), 1u);
        EXPECT_EQ(cell.paragraphs[0].runs[0].props->size, 200.0f);
        // Only the heading colour was chosen: heading and closing rows get it, the others the text colour's
        // value, none.
        EXPECT_EQ(cell.paragraphs[0].runs[0].props->paint, std::optional<std::uint32_t>(8));
    }
}

TEST_F(SheetEdits, TableOptionsNewStyleWithoutStylesAddsNoStep) {
    doc_format::DocumentState state = story_state({six_row_table()});
    state.layout.styles.tables.clear();
    open(state);
    const std::size_t before = steps();
    extras::TableOptionsRequest request;
    request.story = kStory;
    request.new_style = true;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        extras::apply_table_options(e, request, w, cx);
    });
    EXPECT_EQ(steps(), before);
}

TEST_F(SheetEdits, DeletingStylesReachesTableCells) {
    model::Table table = six_row_table();
    table.cells[0].paragraphs[0] = paragraph("x");
    table.cells[0].paragraphs[0].style = "h2";
    table.cells[0].paragraphs[0].runs[0].style = "bold";
    open_story({table, paragraph("y")});
    const std::size_t before = steps();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_delete_para_style(e, "basic", w, cx);
    });
    EXPECT_EQ(steps(), before);

    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_delete_para_style(e, "h2", w, cx);
        sheets::apply_delete_char_style(e, "bold", w, cx);
    });
    const Para& cell = std::get<model::Table>(story().blocks[0]).cells[0].paragraphs[0];
    EXPECT_EQ(cell.style, "h1");
    EXPECT_EQ(cell.runs[0].style, std::nullopt);
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Style");
}

TEST_F(SheetEdits, SavingACharacterStyleKeepsWhatTheSheetDoesNotShow) {
    doc_format::DocumentState state = story_state({paragraph("x")});
    model::CharacterStyle style{"loud", "Loud", "bold", std::nullopt, {}};
    style.props.tracking = 40.0f;
    state.layout.styles.sheet.character_styles.push_back(style);
    open(state);
    const sheets::SaveCharStyle request{"loud", "", {.family = "Noto Serif", .bold = true, .capitals = true}};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_save_char_style(e, request, w, cx);
    });
    const auto& styles = document(*this).styles.sheet.character_styles;
    const model::CharacterStyle& saved = *std::find_if(
        styles.begin(), styles.end(), [](const model::CharacterStyle& s) { return s.id == "loud"; });
    EXPECT_EQ(saved.name, "loud");
    EXPECT_EQ(saved.based_on, "bold");
    EXPECT_EQ(saved.props.tracking, 40.0f);
    EXPECT_EQ(saved.props.font, (model::FontRequest{"Noto Serif", 700, false, 100}));
    EXPECT_EQ(saved.props.caps, model::Caps::AllCaps);
}

TEST_F(SheetEdits, TheContentsFlagMarksExtrasWithoutAddingAStyle) {
    open_story({paragraph("x")});
    const std::size_t styles = document(*this).styles.sheet.paragraph_styles.size();
    sheets::SaveParaStyle request;
    request.id = "h1";
    request.name = std::string(250, 'n');
    request.family = "Noto Sans";
    request.contents = true;
    request.contents_level = 2;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_save_para_style(e, request, w, cx);
    });
    const model::Document& d = document(*this);
    EXPECT_EQ(d.styles.sheet.paragraph_styles.size(), styles);
    const auto extras = std::find_if(d.styles.paragraph_extras.begin(), d.styles.paragraph_extras.end(),
                                     [](const model::ParaExtras& x) { return x.id == "h1"; });
    EXPECT_EQ(extras->toc_level, std::optional<std::uint8_t>(2));
    const auto h1 =
        std::find_if(d.styles.sheet.paragraph_styles.begin(), d.styles.sheet.paragraph_styles.end(),
                     [](const model::ParagraphStyle& s) { return s.id == "h1"; });
    EXPECT_EQ(h1->name.size(), 200u);
    EXPECT_EQ(h1->props.character.font->weight, 400);
}

TEST_F(SheetEdits, ALinkOverThreeParagraphsCoversTailWholeAndHead) {
    open_story({paragraph("alpha"), paragraph("beta"), paragraph("gamma")});
    put_caret({0, 2}, {2, 3});
    const model::Link link = model::UrlLink{"https://folvane.example"};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { sheets::apply_link(e, link, w, cx); });
    auto runs = [&](std::size_t i) { return std::get<Para>(story().blocks[i]).runs; };
    ASSERT_EQ(runs(0).size(), 2u);
    EXPECT_EQ(runs(0)[0].link.has_value(), false);
    EXPECT_EQ(runs(0)[1].text, "pha");
    EXPECT_TRUE(runs(0)[1].link.has_value());
    ASSERT_EQ(runs(1).size(), 1u);
    EXPECT_TRUE(runs(1)[0].link.has_value());
    ASSERT_EQ(runs(2).size(), 2u);
    EXPECT_EQ(runs(2)[0].text, "gam");
    EXPECT_TRUE(runs(2)[0].link.has_value());

    run([&](Editor& e, gui::Window& w, EditorContext& cx) { sheets::apply_link(e, std::nullopt, w, cx); });
    EXPECT_EQ(runs(0).size(), 1u);
    EXPECT_EQ(runs(2).size(), 1u);
}

TEST(SwatchEdit, ANewSwatchTakesTheLargerOfCounterAndLargestId) {
    model::SwatchBook book;
    book.next_id = 40;
    model::Swatch existing;
    existing.id = 57;
    book.swatches.push_back(existing);
    const model::Color red = model::Process{model::Rgb{1, 0, 0}};
    EXPECT_EQ(sheets::put_swatch(book, {std::nullopt, "red", red}), 58u);
    EXPECT_EQ(book.next_id, 59u);
    // An edited swatch that is gone comes back as a new one.
    EXPECT_EQ(sheets::put_swatch(book, {std::uint64_t{3}, "blue", red}), 59u);
    EXPECT_EQ(sheets::put_swatch(book, {std::uint64_t{57}, "renamed", red}), 57u);
    EXPECT_EQ(book.swatches[0].name, "renamed");
    EXPECT_EQ(book.swatches.size(), 3u);
}

TEST(PageNumbering, NumbersAreRoundedAndSectionsSorted) {
    const std::pair<double, std::uint32_t> cases[] = {{2.5, 3}, {0, 1}, {250000, 100000}, {-3, 1}};
    for (const auto& [typed, number] : cases) EXPECT_EQ(sheets::first_page_number(typed), number) << typed;
    model::Document d;
    for (std::uint64_t start : {9, 3, 5, 3}) {
        sheets::PageNumbering numbering;
        numbering.start = start;
        sheets::put_section(d, numbering);
    }
    ASSERT_EQ(d.sections.size(), 3u);
    EXPECT_EQ(d.sections[0].start, 3u);
    EXPECT_EQ(d.sections[1].start, 5u);
    EXPECT_EQ(d.sections[2].start, 9u);
}

TEST(TemplateSettings, ALoopIsLeftOutAndTheRestApplies) {
    model::Document d;
    d.masters.resize(2);
    d.masters[0].id = 1;
    d.masters[0].name = "A";
    d.masters[1].id = 2;
    d.masters[1].based_on = 1;
    sheets::set_template_settings(d, {.id = 1, .name = "Renamed", .letter = "", .based_on = 2});
    EXPECT_EQ(d.masters[0].name, "Renamed");
    EXPECT_EQ(d.masters[0].based_on, std::nullopt);
}

TEST_F(SheetEdits, DocumentSetupClampsColumnsAndMovesThePageCount) {
    doc_format::DocumentState state = story_state({paragraph("x")});
    state.layout.pages.resize(8);
    open(state);
    const std::pair<std::uint16_t, std::uint16_t> columns[] = {{0, 1}, {25, 20}};
    for (const auto& [asked, stored] : columns) {
        layout::samples::NewDocumentSettings settings{.width = 400, .height = 600, .pages = 8, .bleed = 9};
        settings.columns = asked;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            sheets::apply_document_setup(e, settings, doc_format::Units::Points, 1, w, cx);
        });
        EXPECT_EQ(document(*this).setup.columns, stored);
        EXPECT_EQ(document(*this).setup.bleed, model::Insets::all(9));
    }
    layout::samples::NewDocumentSettings settings{.width = 400, .height = 600, .pages = 5};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_document_setup(e, settings, doc_format::Units::Points, 1, w, cx);
    });
    EXPECT_EQ(document(*this).pages.size(), 5u);
    EXPECT_EQ(tab().history().current_state().settings->units, doc_format::Units::Points);

    doc_format::DocumentState templated = story_state({paragraph("x")});
    templated.layout.masters.emplace_back().id = 77;
    templated.layout.pages.resize(5);
    templated.layout.pages.make_mut(4).master = 77;
    open(templated);
    settings.pages = 8;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_document_setup(e, settings, doc_format::Units::Points, 1, w, cx);
    });
    ASSERT_EQ(document(*this).pages.size(), 8u);
    for (std::size_t i = 5; i < 8; ++i)
        EXPECT_EQ(document(*this).pages[i].master, std::optional<model::Id>(77));
}

TEST_F(SheetEdits, AutoStylesCommitTheRulesAndCountTheLeftOutLines) {
    open_story({paragraph("x")});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::set_auto_styles(e, "fresh", {{"\\d+", "bold"}}, std::nullopt, 2, w, cx);
    });
    const model::Document& d = document(*this);
    const auto extras = std::find_if(d.styles.paragraph_extras.begin(), d.styles.paragraph_extras.end(),
                                     [](const model::ParaExtras& x) { return x.id == "fresh"; });
    ASSERT_NE(extras, d.styles.paragraph_extras.end());
    EXPECT_EQ(extras->grep.size(), 1u);
    EXPECT_TRUE(std::any_of(d.styles.sheet.paragraph_styles.begin(), d.styles.sheet.paragraph_styles.end(),
                            [](const model::ParagraphStyle& s) { return s.id == "fresh"; }));
    EXPECT_EQ(h.app.global<ui::ToastState>().current->message,
              "2 lines were left out: check the pattern and the character style name.");
}

TEST_F(SheetEdits, AnIndexEntryGoesAfterTheSelectionWhichStays) {
    open_story({paragraph("one two three")});
    put_caret({0, 0}, {0, 7});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { refs::insert_index_entry(e, "term", w, cx); });
    EXPECT_EQ(plain(), "one two\xEF\xBF\xBC three");
    EXPECT_EQ(tab().caret->anchor, (TextPos{0, 10}));
    EXPECT_EQ(tab().caret->head, (TextPos{0, 10}));
    EXPECT_EQ(tab().history().steps.back().label.text(), "Index entry");
}

TEST_F(SheetEdits, AnEditedFootnoteComesBackWithOneUndo) {
    Para para = paragraph("ab");
    model::Run note;
    note.special = model::RunSpecial{model::Footnote{"old"}};
    para.runs.push_back(note);
    open_story({para});
    put_caret({0, 5});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        refs::apply_footnote_sheet(e, 1, "new", w, cx);
    });
    auto note_text = [&] {
        return std::get<model::Footnote>(*std::get<Para>(story().blocks[0]).runs[1].special).text;
    };
    EXPECT_EQ(note_text(), "new");
    EXPECT_EQ(tab().caret->head, (TextPos{0, 5}));
    EXPECT_EQ(tab().history().steps.back().label.text(), "Edit footnote");
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_EQ(note_text(), "old");
}

TEST_F(SheetEdits, AnEmptyTabStopListIsStoredEmpty) {
    open_story({paragraph("a"), paragraph("b")});
    put_caret({1, 0});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { refs::apply_tab_stops(e, {}, w, cx); });
    EXPECT_EQ(std::get<Para>(story().blocks[0]).props->tabs, std::nullopt);
    EXPECT_EQ(std::get<Para>(story().blocks[1]).props->tabs, std::vector<model::TabStop>{});
}

TEST_F(SheetEdits, ParagraphExtrasChangeExactlyTheSelectedParagraphs) {
    open_story({paragraph("a"), paragraph("b"), paragraph("c"), paragraph("d"), paragraph("e")});
    put_caret({1, 0}, {3, 1});
    para_extras::ParaExtrasRequest request;
    request.decor.border = model::ParaRule{};
    request.drop_cap = {2, 1};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        para_extras::apply_para_extras(e, request, w, cx);
    });
    for (std::size_t i = 0; i < 5; ++i) {
        const Para& p = std::get<Para>(story().blocks[i]);
        EXPECT_EQ(p.decor->border.has_value(), i >= 1 && i <= 3) << i;
    }
}

TEST_F(SheetEdits, ADropCapSwitchedOffIsStoredAsNone) {
    using Stored = model::ThreeState<model::DropCap>;
    const std::pair<model::DropCap, Stored> cases[] = {
        {{3, 2}, Stored(std::in_place, model::DropCap{3, 2})},
        {{0, 0}, Stored(std::in_place, std::nullopt)},
        {{0, 4}, Stored(std::in_place, std::nullopt)},  // no lines is off, whatever the letters
    };
    open_story({paragraph("a"), paragraph("b"), paragraph("c")});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        put_caret({i, 0});
        para_extras::ParaExtrasRequest request;
        request.drop_cap = cases[i].first;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            para_extras::apply_para_extras(e, request, w, cx);
        });
        EXPECT_EQ(std::get<Para>(story().blocks[i]).props->drop_cap, cases[i].second) << i;
    }
}

TEST_F(SheetEdits, CellBoldOnAnEmptyCellAddsAnArialRun) {
    open_story({six_row_table(), paragraph("x")});
    const CellAddress address{kStory, 0, {1, 1}};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_cell_bold(e, address, true, w, cx);
        sheets::apply_cell_alignment(e, address, model::AlignKind::Right, w, cx);
    });
    const model::Table& table = std::get<model::Table>(story().blocks[0]);
    const model::Cell& cell = *std::find_if(table.cells.begin(), table.cells.end(),
                                            [](const model::Cell& c) { return c.row == 1 && c.column == 1; });
    ASSERT_EQ(cell.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(cell.paragraphs[0].runs[0].props->font, (model::FontRequest{"Arial", 700, false, 100}));
    EXPECT_EQ(cell.paragraphs[0].props->align, model::Align::right());
    EXPECT_EQ(tab().history().steps.back().label.text(), "Table");
}

}  // namespace
}  // namespace quirel_app::editor::testing

namespace quirel_app::editor::testing {
namespace {

TEST_F(SheetEdits, ATableAtTheCaretTakesItsFrameWidth) {
    doc_format::DocumentState state = story_state({});
    const auto story = model::new_story_frame(state.layout, model::PageTarget{0}, {0, 0, 300, 200},
                                              {paragraph("before after")}, 0);
    ASSERT_TRUE(story.has_value());
    open(state);
    const model::Id story_id = state.layout.stories[state.layout.stories.size() - 1]->id;
    tab().caret = TextCaret{std::nullopt, story_id, {0, 6}, {0, 6}};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::insert_table_from_sheet(e, std::nullopt, 2, 3, 0, w, cx);
    });
    const model::Story& changed = *model::find_story(document(*this), story_id);
    ASSERT_EQ(changed.blocks.size(), 3u);
    const model::Table& table = std::get<model::Table>(changed.blocks[1]);
    EXPECT_NEAR(table.columns[0] * 3, 298.0, 1e-9);
    EXPECT_NEAR(table.columns[0], 99.33, 0.01);
    // The style Table Options shows it with, so the canvas draws that style's look.
    EXPECT_EQ(table.style, "basic-table");
}

// A frame dragged with the table tool is the table's, bounds and all, also with a caret in some text:
// ten rows in a frame 60 points high leave the story overset.
TEST_F(SheetEdits, ATableInADraggedFrameKeepsItsBoundsAndOversetsIt) {
    open_story({paragraph("x")});
    tab().caret = TextCaret{std::nullopt, story().id, {0, 1}, {0, 1}};
    const geometry::Rect dragged{50, 60, 250, 120};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::insert_table_from_sheet(e, sheets::TablePlacement{model::PageTarget{0}, dragged}, 10, 2, 0, w,
                                        cx);
    });
    ASSERT_EQ(tab().history().selection.size(), 1u);
    const model::Item* item = find_document_item(document(*this), tab().history().selection[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->bounds, dragged);
    const model::TextFrame& frame = std::get<model::TextFrame>(item->kind);
    EXPECT_FALSE(frame.auto_height);
    EXPECT_EQ(model::paragraph_text(std::get<model::Para>(story().blocks[0])), "x") << "not in the text";
    const auto layout = run([](Editor& e, gui::Window&, EditorContext&) { return clone_current_layout(e); });
    ASSERT_TRUE(layout && layout->composition);
    const auto composed =
        std::ranges::find(*layout->composition, frame.story, &layout::compose::ComposedStory::story_id);
    ASSERT_NE(composed, layout->composition->end());
    EXPECT_TRUE(composed->overset) << "the rows past the frame's bottom show the red plus";
}

TEST_F(SheetEdits, WithoutACaretATableGetsAFrameOfItsOwn) {
    open_story({paragraph("x")});
    tab().caret.reset();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        e.tool = Tool{ToolKind::Text};
        sheets::insert_table_from_sheet(e, std::nullopt, 4, 2, 1, w, cx);
    });
    const auto& selection = tab().history().selection;
    ASSERT_EQ(selection.size(), 1u);
    const model::ItemLocation found = model::locate_item(document(*this), selection[0]);
    const auto* page = std::get_if<model::PageLocation>(&found);
    ASSERT_NE(page, nullptr);
    const model::Setup& setup = document(*this).setup;
    EXPECT_EQ(page->item->bounds.y0, setup.margins.top);
    EXPECT_EQ(page->item->bounds.y1 - page->item->bounds.y0, 100.0);
    // It keeps that height, as a new text frame does.
    const model::TextFrame& frame = std::get<model::TextFrame>(page->item->kind);
    EXPECT_FALSE(frame.auto_height);
    const model::Story* story = model::find_story(document(*this), frame.story);
    ASSERT_TRUE(story && !story->blocks.empty());
    EXPECT_EQ(std::get<model::Table>(story->blocks[0]).style, "basic-table");
    EXPECT_EQ(read().tool, Tool{});
    EXPECT_EQ(sheets::table_count(-1), 0u);
    EXPECT_EQ(sheets::table_count(2.9), 2u);
}

}  // namespace
}  // namespace quirel_app::editor::testing

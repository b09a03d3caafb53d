#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "doc_format/library_item.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/commands/combine.hpp"
#include "quirel_app/editor/commands/picture_in_text.hpp"
#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/commands/tests/picture_samples.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Id;
using layout::model::Item;
using layout::model::Rect;
using namespace quirel_app::editor::testing;

layout::model::Layer layer(Id id) {
    layout::model::Layer l;
    l.id = id;
    return l;
}

Item shape_at(Id id, Rect bounds) {
    Item item = shape(id);
    item.bounds = bounds;
    return item;
}

// Four A4 pages with 20 mm margins; shapes 10 and 11 on page 2, a text frame on page 0 whose story reads
// "Hello".
doc_format::DocumentState objects_state() {
    layout::model::Setup setup;
    setup.margins = layout::model::Margins::all(56.693);
    layout::model::Document d = layout::model::default_styles(setup);
    d.pages.resize(4);
    d.pages.make_mut(2).items = layout::model::ItemList(
        std::vector{shape_at(10, {0, 0, 50, 50}), shape_at(11, {100, 100, 150, 150})});
    d.layers = {layer(1), layer(2)};
    d.next_id = 100;
    layout::model::new_story_frame(d, layout::model::PageTarget{0}, {0, 0, 200, 100},
                                   {layout::model::new_paragraph(std::string("body"), "Hello")}, 1);
    return doc_format::document_from_layout(std::move(d));
}

TEST(PlaceKind, ByExtensionInLowerCase) {
    const std::pair<const char*, PlaceKind> cases[] = {
        {"Photo.JPEG", PlaceKind::Picture},  {"notes.MD", PlaceKind::TextDocument},
        {"t.CSV", PlaceKind::Table},         {".png", PlaceKind::Refused},
        {"archive.zip", PlaceKind::Refused}, {"..", PlaceKind::Refused},
        {"plain", PlaceKind::Refused},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(place_kind(name), kind) << name;
}

struct ObjectsFixture : EditorFixture {
    void SetUp() override { open(objects_state()); }
    void select(std::vector<Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
    const layout::model::Document& doc() { return tab().history().current_state().layout; }
    const Item& item(Id id) { return *find_document_item(doc(), id); }
    std::vector<Id> selection() { return tab().history().selection; }
    std::string toast() {
        const auto& state = h.app.global<ui::ToastState>();
        return state.current ? state.current->message : std::string();
    }
    void copy(bool cut = false) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { copy_selection(e, w, cx, cut); });
    }
    void paste(bool in_place = false) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { paste_clipboard(e, w, cx, in_place); });
    }
    void place(const std::filesystem::path& path) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { place_files(e, path, w, cx); });
    }
    Id text_frame() { return doc().pages[0].items.get().front().id; }
    std::vector<std::string> frame_paragraphs(Id frame) {
        const auto* story =
            layout::model::find_story(doc(), layout::model::as_text_frame(item(frame))->story);
        std::vector<std::string> out;
        for (const auto& block : story->blocks) {
            const auto& para = std::get<layout::model::Para>(block);
            std::string text;
            for (const auto& r : para.runs) text += r.text;
            out.push_back(para.style.value_or("") + ":" + text);
        }
        return out;
    }
};

TEST_F(ObjectsFixture, PastedShapesMoveOnlyOnTheirOwnPage) {
    tab().current_page = 2;
    select({10, 11});
    copy();
    const struct {
        std::size_t page;
        bool in_place;
        double shift;
    } cases[] = {{2, false, 12}, {2, true, 0}, {3, false, 0}};
    for (const auto& c : cases) {
        tab().current_page = c.page;
        paste(c.in_place);
        const std::vector<Id> pasted = selection();
        ASSERT_EQ(pasted.size(), 2u);
        EXPECT_EQ(item(pasted[0]).bounds, (Rect{c.shift, c.shift, 50 + c.shift, 50 + c.shift}));
        EXPECT_EQ(item(pasted[1]).bounds.x0, 100 + c.shift);
        const auto& page = doc().pages[c.page].items.get();
        EXPECT_EQ(page.back().id, pasted[1]);
    }
}

TEST_F(ObjectsFixture, OtherTextOnTheClipboardPastesAsAFrame) {
    select({text_frame()});
    copy();
    EXPECT_EQ(h.app.clipboard().read_text(), "Hello");
    h.app.clipboard().write_text("World");
    paste();
    ASSERT_EQ(selection().size(), 1u);
    const Item& frame = item(selection()[0]);
    EXPECT_EQ(frame.bounds.width(), 240);
    EXPECT_EQ(frame.bounds.height(), 160);
    EXPECT_EQ(frame_paragraphs(frame.id), std::vector<std::string>{"body:World"});

    // The copied frame itself pastes while the clipboard still holds its text.
    h.app.clipboard().write_text("Hello");
    paste();
    EXPECT_EQ(frame_paragraphs(selection()[0]), std::vector<std::string>{"body:Hello"});
}

TEST_F(ObjectsFixture, TextPasteSplitsAtLineFeedsAndSkipsBlankText) {
    h.app.clipboard().write_text("   \n ");
    const std::size_t steps = tab().history().steps.size();
    paste();
    EXPECT_EQ(tab().history().steps.size(), steps);
    h.app.clipboard().write_text("a\r\nb\n");
    paste();
    EXPECT_EQ(frame_paragraphs(selection()[0]), (std::vector<std::string>{"body:a", "body:b", "body:"}));
}

TEST_F(ObjectsFixture, NewItemLayerSkipsALockedCurrentLayer) {
    layout::model::Document d = doc();
    d.layers = {layer(1), layer(2), layer(3)};
    d.layers[1].locked = true;
    d.layers[2].visible = false;
    run([&](Editor& e, gui::Window&, EditorContext&) {
        e.active_layer = 2;
        EXPECT_EQ(canvas_edit::new_item_layer(e, d), 1u);
        e.active_layer = 3;
        EXPECT_EQ(canvas_edit::new_item_layer(e, d), 3u);
    });
}

TEST_F(ObjectsFixture, PlacedPicturesAreSizedToTheMargins) {
    testing::write_jpeg(folder.path() / "Photo.JPEG", 4000, 3000);
    place(folder.path() / "Photo.JPEG");
    ASSERT_EQ(selection().size(), 1u);
    const double z = 0.6 * (595.276 - 2 * 56.693) / 4000;
    EXPECT_NEAR(item(selection()[0]).bounds.width(), 4000 * z, 1e-9);
    EXPECT_NEAR(item(selection()[0]).bounds.height(), 3000 * z, 1e-9);

    // A selected picture frame takes the new picture and keeps its size.
    const Id first = selection()[0];
    const Rect bounds = item(first).bounds;
    testing::write_file(folder.path() / "small.png", testing::png_bytes(100, 100));
    place(folder.path() / "small.png");
    EXPECT_EQ(selection(), std::vector<Id>{first});
    EXPECT_EQ(item(first).bounds, bounds);
    EXPECT_EQ(doc().assets.size(), 1u);

    // The same bytes again share the asset.
    select({});
    place(folder.path() / "small.png");
    EXPECT_EQ(doc().assets.size(), 1u);
    EXPECT_NEAR(item(selection()[0]).bounds.width(), 144, 1e-9);

    testing::write_file(folder.path() / "archive.zip", {'P', 'K'});
    place(folder.path() / "archive.zip");
    EXPECT_EQ(toast(),
              "This kind of file can’t be used here. Try a page document, IDML, DOCX, RTF, Markdown, text, "
              "or a picture.");
}

TEST_F(ObjectsFixture, CsvTablesAndTheirRefusal) {
    std::ofstream(folder.path() / "three.csv") << "a,b\nc,d\ne,f\n";
    place(folder.path() / "three.csv");
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_NEAR(item(selection()[0]).bounds.height(), 80, 1e-9);

    std::string wide;
    for (int i = 0; i < 65; ++i) wide += i ? ",x" : "x";
    std::ofstream(folder.path() / "wide.csv") << wide << "\n";
    place(folder.path() / "wide.csv");
    EXPECT_EQ(
        toast(),
        "This CSV file has no rows, or more than 64 columns or 5000 rows, so it cannot become a table.");

    ASSERT_EQ(mkfifo((folder.path() / "pipe.csv").c_str(), 0600), 0);
    place(folder.path() / "pipe.csv");
    EXPECT_EQ(toast(), "not a regular file");
}

TEST_F(ObjectsFixture, PictureInTextIsAnInlineObjectOfAtMost160Points) {
    testing::write_file(folder.path() / "wide.png", testing::png_bytes(2000, 1000));
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        place_picture_in_text(e, folder.path() / "wide.png", w, cx);
    });
    EXPECT_EQ(toast(), "Click into text or select a text frame first.");

    const Id story = layout::model::as_text_frame(item(text_frame()))->story;
    tab().caret = TextCaret{text_frame(), story, {0, 2}, {0, 2}};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        place_picture_in_text(e, folder.path() / "wide.png", w, cx);
    });
    const auto& para = std::get<layout::model::Para>(layout::model::find_story(doc(), story)->blocks[0]);
    ASSERT_EQ(para.runs.size(), 3u);
    const auto& object = std::get<layout::model::AnchoredObject>(*para.runs[1].special);
    EXPECT_EQ(object.item->bounds, (Rect{0, 0, 160, 80}));
    EXPECT_EQ(tab().caret->head.offset, 5u);
    EXPECT_TRUE(selection().empty());
}

TEST_F(ObjectsFixture, CutTakesTextRangesAndObjects) {
    const Id frame = text_frame();
    const Id story = layout::model::as_text_frame(item(frame))->story;
    tab().caret = TextCaret{frame, story, {0, 1}, {0, 1}};
    h.app.clipboard().write_text("kept");
    copy(true);
    EXPECT_EQ(h.app.clipboard().read_text(), "kept");
    EXPECT_EQ(frame_paragraphs(frame), std::vector<std::string>{"body:Hello"});

    tab().caret = TextCaret{frame, story, {0, 4}, {0, 1}};
    copy(true);
    EXPECT_EQ(h.app.clipboard().read_text(), "ell");
    EXPECT_EQ(frame_paragraphs(frame), std::vector<std::string>{"body:Ho"});

    tab().caret.reset();
    select({10});
    copy(true);
    EXPECT_EQ(find_document_item(doc(), 10), nullptr);
    EXPECT_TRUE(selection().empty());
}

// Undo after a Cut brings back the cut text and nothing else: the typing on either side of it stays
// in steps of its own, however quickly it came.
TEST_F(ObjectsFixture, ACutRightAfterTypingIsUndoneAlone) {
    const Id frame = text_frame();
    const Id story = layout::model::as_text_frame(item(frame))->story;
    const auto type = [&](std::string_view text) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            text::insert_text_at_caret(e, text, w, cx);
        });
    };
    tab().caret = TextCaret{frame, story, {0, 5}, {0, 5}};
    type("!");
    tab().caret = TextCaret{frame, story, {0, 1}, {0, 6}};
    copy(true);
    type("j");
    EXPECT_EQ(h.app.clipboard().read_text(), "ello!");
    const std::vector<std::string> undone[] = {{"body:Hj"}, {"body:H"}, {"body:Hello!"}, {"body:Hello"}};
    for (const auto& text : undone) {
        EXPECT_EQ(frame_paragraphs(frame), text);
        run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    }
}

TEST_F(ObjectsFixture, PlacedTextFollowsTheCaretsParagraphOrFillsTheMargins) {
    std::ofstream(folder.path() / "notes.MD") << "one\n\ntwo\n";
    place(folder.path() / "notes.MD");
    ASSERT_EQ(selection().size(), 1u);
    const Id placed = selection()[0];
    EXPECT_NEAR(item(placed).bounds.x0, 56.693, 1e-9);
    EXPECT_NEAR(item(placed).bounds.x1, 595.276 - 56.693, 1e-9);
    EXPECT_EQ(frame_paragraphs(placed).size(), 2u);

    const Id story = layout::model::as_text_frame(item(text_frame()))->story;
    tab().caret = TextCaret{text_frame(), story, {0, 2}, {0, 2}};
    place(folder.path() / "notes.MD");
    const std::vector<std::string> paragraphs = frame_paragraphs(text_frame());
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0], "body:Hello");
    EXPECT_NE(paragraphs[1].find("one"), std::string::npos);
}

TEST_F(ObjectsFixture, PlacedTextTakesTheBlankLineTheCaretStandsOn) {
    std::ofstream(folder.path() / "notes.md") << "one\n\ntwo\n";
    struct Case {
        const char* name;
        std::vector<std::string_view> before;
        std::size_t caret;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a new frame's blank line", {""}, 0, {"one", "two"}},
        {"a blank line between two", {"Hello", "", "World"}, 1, {"Hello", "one", "two", "World"}},
        {"a line with text stays", {"Hello", "World"}, 0, {"Hello", "one", "two", "World"}},
    };
    for (const Case& c : cases) {
        doc_format::DocumentState state = objects_state();
        layout::model::BlockList& blocks = state.layout.stories.make_mut(0).make_mut().blocks;
        blocks.clear();
        for (std::string_view text : c.before) blocks.push_back(layout::model::new_paragraph("body", text));
        open(std::move(state));
        const Id story = layout::model::as_text_frame(item(text_frame()))->story;
        tab().caret = TextCaret{text_frame(), story, {c.caret, 0}, {c.caret, 0}};
        place(folder.path() / "notes.md");
        std::vector<std::string> texts;
        for (const std::string& paragraph : frame_paragraphs(text_frame()))
            texts.push_back(paragraph.substr(paragraph.find(':') + 1));
        EXPECT_EQ(texts, c.after) << c.name;
    }
}

TEST_F(ObjectsFixture, PlacedTextKeepsABlankLineThatCarriesSettings) {
    std::ofstream(folder.path() / "notes.md") << "one\n\ntwo\n";
    layout::model::Para starts_page = layout::model::new_paragraph(std::string("body"), "");
    starts_page.start = layout::model::ParaStart::NextPage;
    layout::model::Para styled = layout::model::new_paragraph(std::string("chapter"), "");
    for (const layout::model::Para& blank : {starts_page, styled}) {
        doc_format::DocumentState state = objects_state();
        state.layout.stories.make_mut(0).make_mut().blocks = {blank};
        open(std::move(state));
        const Id story = layout::model::as_text_frame(item(text_frame()))->story;
        tab().caret = TextCaret{text_frame(), story, {0, 0}, {0, 0}};
        place(folder.path() / "notes.md");
        const auto& blocks = layout::model::find_story(doc(), story)->blocks;
        ASSERT_EQ(blocks.size(), 3u);
        EXPECT_EQ(std::get<layout::model::Para>(blocks[0]), blank);
    }
}

TEST_F(ObjectsFixture, LibraryItemsKeepTheirPlaceAndUnreadableOnesAreNamed) {
    layout::model::Document library;
    library.pages.resize(1);
    library.pages.make_mut(0).items = layout::model::ItemList(std::vector{shape_at(5, {100, 100, 140, 130})});
    library.next_id = 6;
    const auto written = doc_format::write_library_item("Badge", library);
    ASSERT_TRUE(written);
    std::ofstream(folder.path() / "Badge.qrlm", std::ios::binary) << *written;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        place_library_item(e, folder.path() / "Badge.qrlm", w, cx);
    });
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_NE(selection()[0], 5u);
    EXPECT_EQ(item(selection()[0]).bounds, (Rect{100, 100, 140, 130}));

    std::ofstream(folder.path() / "Broken.qrlm") << "{";
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        place_library_item(e, folder.path() / "Broken.qrlm", w, cx);
    });
    EXPECT_EQ(toast(), "“Broken.qrlm” cannot be read as a library item.");
}

TEST_F(ObjectsFixture, ShapesThatCannotCombineSayWhy) {
    tab().current_page = 2;
    select({10, 11});
    const std::size_t steps = tab().history().steps.size();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        combine_shapes(e, w, cx, CombineOp::Intersect);
    });
    EXPECT_EQ(toast(), "Select at least two shapes that overlap.");
    EXPECT_EQ(tab().history().steps.size(), steps);

    run([&](Editor& e, gui::Window& w, EditorContext& cx) { combine_shapes(e, w, cx, CombineOp::Unite); });
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_EQ(doc().pages[2].items.get().size(), 1u);
}

}  // namespace
}  // namespace quirel_app::editor::commands

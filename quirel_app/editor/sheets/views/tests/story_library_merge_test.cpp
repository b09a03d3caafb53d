#include <filesystem>
#include <fstream>
#include <string>

#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "quirel_app/editor/saving/merge_source.hpp"
#include "quirel_app/editor/sheets/views/tests/tool_sheets_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {
namespace fs = std::filesystem;
namespace {

std::string node_value(gui::Window& window, std::string_view id) {
    const gui::FrameNode* node = window.frame_record().find(id);
    return node ? node->value : "(none)";
}

struct StoryEditorSheet : ToolSheets {
    void SetUp() override {
        ToolSheets::SetUp();
        auto state = framed_state({"Hello", "World"});
        auto& story = state.layout.stories.make_mut(0).make_mut();
        layout::model::Table table;
        table.columns = {50};
        table.rows = {20};
        table.cells.push_back(layout::model::Cell{});
        story.blocks.insert(story.blocks.begin() + 1, table);
        open(std::move(state));
        run([](Editor& e, gui::Window&, EditorContext&) {
            e.current()->caret = TextCaret{std::nullopt, 30, {0, 1}, {0, 1}};
        });
        act<quirel::StoryEditor>(on_story_editor);
    }
    // The input focused, its text replaced by lines typed with Enter between them.
    void type_lines(std::initializer_list<std::string_view> lines) {
        ASSERT_TRUE(click("story-editor-text"));
        h.input().press("a", gui::Modifiers{.control = true});
        h.input().press("backspace");
        bool first = true;
        for (std::string_view line : lines) {
            if (!first) h.input().press("enter");
            first = false;
            h.window().dispatch_text_input({std::string(line)}, h.app);
            h.app.run_until_idle();
        }
        h.redraw();
    }
};

TEST_F(StoryEditorSheet, ShowsTheTableAsAMarkerAndAnUnchangedApplyAddsNoStep) {
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(node_value(h.window(), "story-editor-text"), "Hello\n⟦▦⟧\nWorld");
    const std::size_t before = steps();
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(caret());
}

TEST_F(StoryEditorSheet, DeletingTheTableLineKeepsTheTableAndALineFeedAddsAParagraph) {
    type_lines({"Hello there", "World", ""});
    ASSERT_TRUE(click("sheet-ok"));
    ASSERT_EQ(story().blocks.size(), 4u);
    EXPECT_EQ(paragraph_text(0), "Hello there");
    EXPECT_TRUE(std::holds_alternative<layout::model::Table>(story().blocks[1]));
    EXPECT_EQ(paragraph_text(2), "World");
    EXPECT_EQ(paragraph_text(3), "");
    EXPECT_EQ(std::get<layout::model::Para>(story().blocks[3]).style,
              std::get<layout::model::Para>(story().blocks[2]).style);
    EXPECT_EQ(editor.read(h.app).current()->history().steps.back().label.text(), "Story editor");
}

struct LibrarySheets : ToolSheets {
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    fs::path library = folder.path() / "org.folvane.Folvane" / "Library";

    void SetUp() override {
        ToolSheets::SetUp();
        gui_kit::set_panel_backend(h.app, panels);
        open();
        run([](Editor& e, gui::Window&, EditorContext&) { e.current()->history().selection = {10, 11}; });
    }
    void add(std::string_view name) {
        act<quirel::AddToLibrary>(on_add_to_library);
        ASSERT_EQ(dialogs(), 1u);
        retype(name);
        ASSERT_TRUE(click("sheet-ok"));
        EXPECT_EQ(dialogs(), 0u);
        h.app.run_until_idle();
    }
    bool settle(const std::function<bool()>& done) {
        return gui::testing::settle_until(h.app, [&] {
            h.redraw();
            return done();
        });
    }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
};

// The name is typed in the sheet's width, not in that of its two buttons.
TEST_F(LibrarySheets, TheNameIsTypedInTheSheetsWidth) {
    act<quirel::AddToLibrary>(on_add_to_library);
    ASSERT_EQ(dialogs(), 1u);
    const gui::FrameNode* dialog = nullptr;
    for (const auto& n : h.window().frame_record().nodes)
        if (n.id.starts_with("dialog-")) dialog = &n;
    const gui::FrameNode* field = h.window().frame_record().find("lib-name");
    ASSERT_TRUE(dialog && field);
    EXPECT_GT(field->bounds.size.width, 0.6f * dialog->bounds.size.width);
}

TEST_F(LibrarySheets, AddingWritesNumberedFilesAndTheSheetListsThem) {
    add("  My item  ");
    EXPECT_TRUE(fs::exists(library / "My item.qrlb"));
    add("My item");
    EXPECT_TRUE(fs::exists(library / "My item 2.qrlb"));

    act<quirel::OpenLibrary>(on_open_library);
    ASSERT_TRUE(settle([&] { return texts("lib-items").find("My item") != std::string::npos; }))
        << texts("lib-items");
    EXPECT_EQ(texts("lib-items").find("Nothing in the library yet"), std::string::npos);

    const std::size_t items = state().layout.pages[0].items->size();
    const std::size_t before = steps();
    ASSERT_TRUE(click("lib-item-0"));
    EXPECT_EQ(dialogs(), 0u);
    h.app.run_until_idle();
    EXPECT_EQ(state().layout.pages[0].items->size(), items + 2);
    EXPECT_EQ(steps(), before + 1);
    act<quirel::Undo>(on_undo);
    EXPECT_EQ(state().layout.pages[0].items->size(), items);
}

// Written in another order than shown; the folder lists them in its own. Capitals do not come first.
TEST_F(LibrarySheets, ItemsAreListedByNameWhateverTheirCase) {
    for (std::string_view name : {"beta", "Gamma", "alpha"}) add(name);
    act<quirel::OpenLibrary>(on_open_library);
    ASSERT_TRUE(settle([&] { return texts("lib-items").find("beta") != std::string::npos; }))
        << texts("lib-items");
    EXPECT_EQ(texts("lib-items"), "alpha|beta|Gamma");
}

TEST_F(LibrarySheets, AnEmptyLibrarySaysSoOnceReadAndAForeignFileIsRefused) {
    // Before the read has finished the list shows nothing.
    auto unread = run([](Editor& e, gui::Window& w, EditorContext& cx) {
        return open_sheet(e, library::LibrarySheet{{}, cx.weak_entity(), false}, library::library_sheet_width,
                          w, cx.app());
    });
    h.redraw();
    EXPECT_EQ(texts("lib-items"), "");
    library::load_library(h.app, unread.downgrade());
    ASSERT_TRUE(settle([&] { return texts("lib-items").starts_with("Nothing in the library yet."); }));

    const fs::path notes = folder.path() / "notes.txt";
    std::ofstream(notes) << "just words";
    ASSERT_TRUE(click("lib-import"));
    ASSERT_TRUE(settle([&] { return panels->answer_open(gui_kit::OpenPanelResult(std::vector{notes})); }));
    ASSERT_TRUE(settle([&] { return !toast().empty(); }));
    EXPECT_EQ(toast(), "“notes.txt” cannot be read as a library item.");
}

struct DataMergeSheet : ToolSheets {
    void SetUp() override {
        ToolSheets::SetUp();
        open(framed_state({"Hi «Name» from «City»"}));
        run([](Editor& e, gui::Window&, EditorContext&) { e.current()->current_page = 0; });
        const fs::path file = folder.path() / "people.csv";
        std::ofstream(file) << " Name ,Email\nAnn,a@x\nBo,b@x\n";
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_merge_source(e, file, w, cx); });
        h.redraw();
    }
    std::string page_text(std::size_t page) {
        for (const auto& item : *state().layout.pages[page].items)
            if (const auto* frame = std::get_if<layout::model::TextFrame>(&item.kind)) {
                const auto* story = layout::model::find_story(state().layout, frame->story);
                return layout::model::paragraph_text(std::get<layout::model::Para>(story->blocks.at(0)));
            }
        return {};
    }
};

TEST_F(DataMergeSheet, NamesTheMissingPlaceholderAndMakesOnePagePerRow) {
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(texts("merge-missing"), "Not in the file, so left as they are: «City»");
    const std::size_t pages = state().layout.pages.size();
    const std::size_t before = steps();
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    h.app.run_until_idle();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(editor.read(h.app).current()->history().steps.back().label.text(), "Data merge");
    ASSERT_EQ(state().layout.pages.size(), pages + 1);
    EXPECT_EQ(page_text(0), "Hi Ann from «City»");
    EXPECT_EQ(page_text(1), "Hi Bo from «City»");
}

TEST_F(DataMergeSheet, KeepLeavesTheTemplatePageBeforeTheCopies) {
    ASSERT_TRUE(click("merge-keep"));
    ASSERT_TRUE(click("sheet-ok"));
    h.app.run_until_idle();
    EXPECT_EQ(page_text(0), "Hi «Name» from «City»");
    EXPECT_EQ(page_text(1), "Hi Ann from «City»");
    EXPECT_EQ(page_text(2), "Hi Bo from «City»");
}

}  // namespace
}  // namespace quirel_app::editor::testing

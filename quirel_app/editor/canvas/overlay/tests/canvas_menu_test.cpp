#include <gtest/gtest.h>

#include <sstream>

#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/canvas/overlay/canvas_menu.hpp"
#include "quirel_app/editor/canvas/overlay/tests/canvas_host.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using gui_kit::MenuItem;

struct CanvasMenu : testing::CanvasHost {
    std::vector<std::string> dispatched;
    void SetUp() override {
        menu = [this](gui::Window& w, gui::App& app) {
            return canvas_context_menu(editor.downgrade(), w, app);
        };
        open(testing::overlay_state());
    }
    void TearDown() override { texts::set_ui_language(texts::Language::English); }
    // The window point of the misspelled word, from its squiggle.
    gui::Point on_word() {
        const canvas::CanvasOverlay o = run([](Editor& e, gui::Window&, EditorContext&) {
            return build_overlay(e, testing::OverlayFixture::all_on(), 1.0);
        });
        EXPECT_EQ(o.spelling_marks.size(), 1u);
        if (o.spelling_marks.empty()) return {};
        const auto& s = o.spelling_marks[0];
        return window_point({(s.a.x + s.b.x) / 2, s.a.y - 2});
    }
    gui::Point off_text() { return window_point({placement_x() + 150, 250}); }
    double placement_x() { return current_layout(tab()).placements.front().x; }
    // The labels of the open menu's rows, "-" for a separator, "(disabled)" after a disabled one.
    std::vector<std::string> open_at(gui::Point at) {
        h.input().click_at(at, gui::MouseButton::Right);
        std::vector<std::string> rows;
        for (const MenuItem& item :
             gui_kit::tidy_items(canvas_context_menu(editor.downgrade(), h.window(), h.app))) {
            if (item.kind == MenuItem::Kind::Separator) {
                rows.push_back("-");
            } else {
                rows.push_back(item.label + (item.disabled ? " (disabled)" : ""));
            }
        }
        return rows;
    }
    std::string dump() { return gui::headless::dump_tree(h.window()); }
    bool shows(std::string_view label) { return dump().find(label) != std::string::npos; }
};

const std::vector<std::string> kCommands = {"Undo",
                                            "-",
                                            "Cut",
                                            "Copy",
                                            "Paste",
                                            "Duplicate",
                                            "Delete",
                                            "-",
                                            "Group",
                                            "Ungroup",
                                            "-",
                                            "Bring to Front",
                                            "Send to Back",
                                            "-",
                                            "Text Frame Options",
                                            "Fill the frame",
                                            "Edit Template Item Here",
                                            "-",
                                            "Lock",
                                            "Unlock All on This Page"};

std::vector<std::string> with_commands(std::vector<std::string> head) {
    head.insert(head.end(), kCommands.begin(), kCommands.end());
    return head;
}

TEST_F(CanvasMenu, OutsideTextItStartsWithUndo) {
    EXPECT_EQ(open_at(off_text()), kCommands);
    EXPECT_TRUE(shows("Unlock All on This Page")) << dump();
}

TEST_F(CanvasMenu, AReleasedEditorGivesTheCommandsOnly) {
    gui::WeakEntity<Editor> released;
    {
        auto other = h.app.new_entity<Editor>([](EditorContext&) { return Editor{}; });
        released = other.downgrade();
    }
    h.input().move_to(on_word());
    std::vector<std::string> rows;
    for (const MenuItem& item : gui_kit::tidy_items(canvas_context_menu(released, h.window(), h.app)))
        rows.push_back(item.kind == MenuItem::Kind::Separator ? "-" : item.label);
    EXPECT_EQ(rows, kCommands);
}

TEST_F(CanvasMenu, AMisspelledWordShowsAtMostSixSuggestions) {
    checker->guesses = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    EXPECT_EQ(open_at(on_word()),
              with_commands({"a", "b", "c", "d", "e", "f", "-", "Ignore", "Add to Dictionary", "-"}));
}

TEST_F(CanvasMenu, NoSuggestionsIsADisabledEntryWithItsSeparators) {
    checker->guesses.clear();
    EXPECT_EQ(open_at(on_word()),
              with_commands({"No suggestions (disabled)", "-", "Ignore", "Add to Dictionary", "-"}));
}

TEST_F(CanvasMenu, GermanShowsTheGermanTextsForTheSameActions) {
    texts::set_ui_language(texts::Language::German);
    const std::vector<MenuItem> english_actions = [&] {
        texts::set_ui_language(texts::Language::English);
        h.input().move_to(off_text());
        auto items = canvas_context_menu(editor.downgrade(), h.window(), h.app);
        texts::set_ui_language(texts::Language::German);
        return items;
    }();
    const std::vector<std::string> rows = open_at(off_text());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Widerrufen");
    EXPECT_TRUE(shows("Alle auf dieser Seite lösen")) << dump();
    const auto german = canvas_context_menu(editor.downgrade(), h.window(), h.app);
    ASSERT_EQ(german.size(), english_actions.size());
    for (std::size_t i = 0; i < german.size(); ++i)
        EXPECT_EQ(german[i].action, english_actions[i].action) << i;
    EXPECT_NE(german.front().action.as<quirel::Undo>(), nullptr);
}

TEST_F(CanvasMenu, ASuggestionCommitsOneStep) {
    const std::size_t before = tab().history().steps.size();
    open_at(on_word());
    ASSERT_TRUE(h.input().click("canvas-menu-menu-item-0")) << dump();
    EXPECT_EQ(tab().history().steps.size(), before + 1);
    const model::Story* story =
        model::find_story(tab().history().current_state().layout, testing::kMisspeltStory);
    EXPECT_EQ(model::paragraph_text(std::get<model::Para>(story->blocks[0])), "hello world\tagain");
}

TEST_F(CanvasMenu, IgnoreRemovesTheSquiggleAtTheNextFrame) {
    open_at(on_word());
    ASSERT_TRUE(h.input().click("canvas-menu-menu-item-2")) << dump();  // after "world" and a separator
    h.redraw();
    const canvas::CanvasOverlay o = run([](Editor& e, gui::Window&, EditorContext&) {
        return build_overlay(e, testing::OverlayFixture::all_on(), 1.0);
    });
    EXPECT_TRUE(o.spelling_marks.empty());
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "doc_format/document_state.hpp"
#include "gui/tests/real_window.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/startup/tests/launch_as_program.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::startup {
namespace {

using namespace std::chrono_literals;
using editor::Editor;
using editor::EditorContext;

constexpr layout::model::Id kStory = 1;
constexpr std::size_t kPages = 120;
constexpr std::size_t kCaretPage = 60;

// One story threaded through a frame on each of `pages` pages, full of text: every keystroke reflows
// and redraws enough that the window's frames come slower than the keys.
layout::model::Document long_document(std::size_t pages) {
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    layout::model::Story story;
    story.id = kStory;
    for (std::size_t p = 0; p < pages; ++p) {
        layout::model::Item frame;
        frame.id = 1000 + p;
        frame.kind = layout::model::TextFrame{kStory, 1,     12.0,        layout::model::VerticalAlign::Top,
                                              false,  false, std::nullopt};
        frame.bounds = {56.0, 56.0, 539.0, 786.0};
        layout::model::Page page;
        page.items = layout::model::ItemList(std::vector<layout::model::Item>{frame});
        document.pages.push_back(std::move(page));
        story.frames.push_back(frame.id);
    }
    const std::string words = "Every line of this paragraph is set again when a key is typed before it, ";
    for (std::size_t i = 0; i < pages * 8; ++i) {
        std::string text;
        for (std::size_t w = 0; w < 8; ++w) text += words;
        story.blocks.emplace_back(layout::model::new_paragraph(std::nullopt, text));
    }
    document.stories.push_back(base::Cow<layout::model::Story>(std::move(story)));
    return document;
}

// The program's own main window, as it starts, on an X server of the test's own.
class RealTyping : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override {
        start_app(std::make_shared<gui_kit::KitAssets>());
        if (!app_) return;
        shell::set_app(shell::folvane_app_info());
        testing::launch_as_program(*app_);
        const auto id = shell::main_window(*app_);
        ASSERT_TRUE(id);
        window_id_ = *id;
        auto found = editor::active_editor(*app_);
        ASSERT_TRUE(found);
        editor_ = std::move(*found);
        ASSERT_TRUE(run_until([&] { return window().frame_count() > 0; }));
    }
    void TearDown() override {
        editor_ = {};
        RealWindowTest::TearDown();
    }

    gui::Window& window() { return *app_->window(window_id_); }

    // Opens the document with the caret at the start of the first paragraph on `page`, in view.
    std::optional<std::size_t> open_with_caret_on(layout::model::Document document, std::size_t page) {
        std::optional<std::size_t> paragraph;
        (void)app_->update_window(window_id_, [&](gui::Window& w, gui::App& a) {
            editor_.update(a, [&](Editor& e, EditorContext& cx) {
                editor::open_new_document(e, doc_format::document_from_layout(std::move(document)), "Long",
                                          editor::no_sample, w, cx);
                auto& tab = *e.current();
                for (const auto& story : *editor::current_layout(tab).composition) {
                    if (story.story_id != kStory) continue;
                    for (const auto& line : story.lines) {
                        const auto& frame = story.frames[line.chain_frame];
                        if (frame.page_index < page || line.line.start != 0) continue;
                        const layout::model::TextPos at{line.block, 0};
                        tab.caret = editor::TextCaret{frame.item_id, kStory, at, at};
                        paragraph = line.block;
                        break;
                    }
                }
                if (e.services && e.services->show_page) e.services->show_page(e, page, false, w, cx);
                w.focus(e.canvas_focus);
                cx.notify();
            });
        });
        return paragraph;
    }

    std::string paragraph_text(std::size_t index) {
        const Editor& e = editor_.read(*app_);
        const auto* story = layout::model::find_story(e.current()->history().current_state().layout, kStory);
        const auto* para = story ? std::get_if<layout::model::Para>(&story->blocks[index]) : nullptr;
        return para ? layout::model::paragraph_text(*para) : std::string();
    }

    shell::testing::TempFolder home_;
    platform::testing::EnvironmentGuard data_{"XDG_DATA_HOME", (home_.path() / "data").string()};
    platform::testing::EnvironmentGuard home_env_{"HOME", home_.path().string()};
    gui::WindowId window_id_ = 0;
    gui::Entity<Editor> editor_;
};

TEST_F(RealTyping, EveryKeyTypedInALongDocumentReachesTheStoryInOrder) {
    if (!app_) return;
    const auto paragraph = open_with_caret_on(long_document(kPages), kCaretPage);
    ASSERT_TRUE(paragraph);
    const std::string before = paragraph_text(*paragraph);
    ASSERT_TRUE(run_until([&] { return !window().needs_draw(); }));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", xid(window_id_)}));
    const std::string typed = "Keys come faster than frames here. ";
    const std::string expected = typed + before;
    // Twenty keys a second, as a quick typist. The keys come faster than the window can take one edit
    // each, so they wait behind slow frames; within the wait every one of them is in, in its order. A
    // sanitized build beside a full build takes tens of seconds a frame here, hence the long wait.
    const bool arrived = xdotool(
        {"type", "--delay", "50", typed},
        [&] { return paragraph_text(*paragraph).size() >= expected.size(); }, std::chrono::minutes(5));
    EXPECT_EQ(paragraph_text(*paragraph), expected);
    EXPECT_TRUE(arrived);
}

}  // namespace
}  // namespace quirel_app::startup

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "canvas/viewport.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/step_layout.hpp"
#include "quirel_app/startup/tests/real_app.hpp"
#include "texts/areas/canvas_input.hpp"
#include "ui/toast.hpp"

namespace quirel_app::startup {
namespace {

using namespace std::chrono_literals;
namespace model = layout::model;

// The keyboard of the program's own window on a fresh account, pressed through XTest.
class RealKeys : public testing::RealApp {
  protected:
    gui::Entity<editor::Editor> editor() { return *editor::active_editor(*app_); }
    const editor::DocumentTab& tab() { return *editor().read(*app_).current(); }
    const canvas::Viewport& viewport() { return editor().read(*app_).canvas.read(*app_).viewport; }
    // Where a point of a shown page lies in the window.
    gui::Point window_point(const editor::StepLayout& layout, std::uint64_t page, double x, double y) {
        for (const auto& placement : layout.placements) {
            if (placement.page_index != page) continue;
            x += placement.x;
            y += placement.y;
        }
        const auto& canvas = editor().read(*app_).canvas.read(*app_);
        const geometry::Point at = canvas::doc_to_screen(canvas.viewport, x, y);
        const gui::Point origin =
            canvas.bounds_cell->bounds ? canvas.bounds_cell->bounds->origin : gui::Point{};
        return {origin.x + static_cast<float>(at.x), origin.y + static_cast<float>(at.y)};
    }
    void click_at(gui::Point at) {
        ASSERT_TRUE(xdotool({"mousemove", "--window", x11_, std::to_string(int(at.x)),
                             std::to_string(int(at.y)), "click", "1"}));
    }
    // Ctrl+S on the new document asks where to save it; Escape closes the panel again.
    void expect_save_answers(std::string_view after) {
        keys("ctrl+s");
        ASSERT_TRUE(wait_for([&] { return node("panel-name") != nullptr; }, 20s)) << "after " << after << "\n"
                                                                                  << dump();
        keys("Escape");
        ASSERT_TRUE(wait_for([&] { return node("panel-name") == nullptr; })) << dump();
    }
};

TEST_F(RealKeys, CtrlSAnswersAfterAClickedControlGoesAway) {
    open_template("template-flyer");
    if (HasFatalFailure()) return;
    // The close button of a toast.
    ui::show_toast({.message = "Printing did not start: no printer", .sticky = true}, *app_);
    click_id("toast-close");
    ASSERT_TRUE(wait_for([&] { return node("toast-close") == nullptr; })) << dump();
    expect_save_answers("a toast's close button");
    // The tool keys reach the canvas again too.
    keys("t");
    EXPECT_TRUE(wait_for([&] { return editor().read(*app_).tool.kind == editor::ToolKind::Text; })) << dump();

    // New Page Template in the inspector's Pages tab, which the template then opened for editing
    // draws anew.
    click([&] {
        return first([](const gui::FrameNode& n) { return n.role == gui::Role::Tab && n.label == "Pages"; });
    });
    const std::size_t templates = document()->layout.masters.size();
    scroll_to_and_click("master-new");
    ASSERT_TRUE(wait_for([&] { return document()->layout.masters.size() == templates + 1; })) << state();
    expect_save_answers("New Page Template");
}

// The tooltip drawn now, by the key of the element that asked for it.
std::optional<std::uint64_t> shown_tooltip(gui::Window& window) {
    const auto& tooltip = window.active_tooltip();
    if (!tooltip || tooltip->bounds.size.width <= 0) return std::nullopt;
    return tooltip->source_key;
}

TEST_F(RealKeys, TheExportTooltipGoesUnderTheSheetItsShortcutOpens) {
    open_template("template-flyer");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_for([&] { return node("export") != nullptr; })) << dump();
    const gui::Point at = node("export")->bounds.center();
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", x11_, std::to_string(int(at.x)), std::to_string(int(at.y))}));
    ASSERT_TRUE(wait_for([&] { return shown_tooltip(*main()).has_value(); })) << dump();
    keys("ctrl+shift+e");
    ASSERT_TRUE(wait_for([&] { return node("sheet-ok") != nullptr; })) << dump();
    EXPECT_TRUE(wait_for([&] { return !shown_tooltip(*main()) && !main()->needs_draw(); })) << dump();
}

TEST_F(RealKeys, TheStartScreensTooltipGoesWithTheCardTheWheelMovesAway) {
    start();
    click_id("welcome-skip");
    ASSERT_TRUE(wait_for([&] { return node("welcome-skip") == nullptr; })) << dump();
    const auto card = [&] {
        return first([](const gui::FrameNode& n) { return n.id.starts_with("task-"); });
    };
    ASSERT_TRUE(wait_for([&] { return card() != nullptr; })) << dump();
    const gui::Point at = card()->bounds.center();
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", x11_, std::to_string(int(at.x)), std::to_string(int(at.y))}));
    std::optional<std::uint64_t> tip;
    ASSERT_TRUE(wait_for([&] { return (tip = shown_tooltip(*main())).has_value(); })) << dump();
    // The wheel turned towards the user, the pointer kept still: the card moves up from under it.
    const float top = card()->bounds.origin.y;
    ASSERT_TRUE(xdotool({"click", "--repeat", "3", "5"}));
    ASSERT_TRUE(wait_for([&] { return card() && card()->bounds.origin.y < top - 20; })) << dump();
    EXPECT_TRUE(wait_for([&] { return shown_tooltip(*main()) != tip; })) << dump();
}

TEST_F(RealKeys, TheThreadingHintGoesWithEscape) {
    open_template("template-flyer");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_for([&] { return tab().layout_cache && tab().layout_cache->composition; })) << dump();
    // The last frame of the first story shown on the page, selected, and its out port clicked.
    const editor::StepLayout& layout = *tab().layout_cache;
    const layout::compose::ChainFrame* frame = nullptr;
    for (const auto& story : *layout.composition)
        if (!story.frames.empty() && !story.frames.back().from_template && !story.frames.back().text_path) {
            frame = &story.frames.back();
            break;
        }
    ASSERT_TRUE(frame) << "no text frame on the flyer";
    const model::Id item = frame->item_id;
    const std::uint64_t page = frame->page_index;
    const double x0 = frame->x0, y0 = frame->y0, x1 = frame->x1;
    // The port sits on the bottom right corner, below the text of a frame that grows.
    const double y1 = frame->auto_height && !std::isnan(frame->content_bottom)
                          ? std::max(frame->y1, frame->content_bottom)
                          : frame->y1;
    click_at(window_point(layout, page, (x0 + x1) / 2, (y0 + y1) / 2));
    ASSERT_TRUE(wait_for([&] { return tab().history().selection == std::vector<model::Id>{item}; }))
        << state();
    click_at(window_point(*tab().layout_cache, page, x1, y1));
    const auto hint = [&] {
        const auto& toasts = app_->global<ui::ToastState>();
        return toasts.current &&
               toasts.current->message ==
                   texts::current_texts<texts::CanvasInputTexts>().canvas_input_continue_hint;
    };
    ASSERT_TRUE(wait_for([&] { return editor().read(*app_).pending_thread && hint(); })) << state();
    keys("Escape");
    EXPECT_TRUE(wait_for([&] { return !editor().read(*app_).pending_thread && !hint(); }, 5s)) << state();
}

TEST_F(RealKeys, EnterPressesTheExportSheetsExportButton) {
    open_template("template-flyer");
    if (HasFatalFailure()) return;
    keys("ctrl+shift+e");
    ASSERT_TRUE(wait_for([&] { return node("sheet-ok") != nullptr; })) << dump();
    keys("Return");
    // The sheet closes and the export asks where to write; Enter there writes the PDF.
    ASSERT_TRUE(wait_for([&] { return node("sheet-ok") == nullptr && node("panel-name") != nullptr; }))
        << dump();
    keys("Return");
    const auto documents = home_.path() / "Documents";
    ASSERT_TRUE(wait_for([&] {
        if (!std::filesystem::is_directory(documents)) return false;
        for (const auto& entry : std::filesystem::directory_iterator(documents))
            if (entry.path().extension() == ".pdf" && entry.file_size() > 0) return true;
        return false;
    })) << dump();
}

TEST_F(RealKeys, TheWelcomeTakesTabEnterAndEscape) {
    start();
    ASSERT_TRUE(wait_for([&] { return node("welcome-skip") != nullptr; })) << dump();
    // Tab shows the ring on a control of the welcome.
    keys("Tab");
    ASSERT_TRUE(wait_for([&] { return main()->focus_visible(); })) << dump();
    const gui::FrameNode* focused = first([](const gui::FrameNode& n) { return n.states.focused; });
    ASSERT_TRUE(focused) << dump();
    EXPECT_TRUE(node("welcome")->bounds.contains(focused->bounds.center())) << dump();
    keys("Escape");
    ASSERT_TRUE(wait_for([&] { return node("welcome") == nullptr; })) << dump();
}

TEST_F(RealKeys, EnterStartsFromTheWelcome) {
    start();
    ASSERT_TRUE(wait_for([&] { return node("welcome-start") != nullptr; })) << dump();
    keys("Return");
    ASSERT_TRUE(wait_for([&] { return node("welcome") == nullptr; })) << dump();
}

TEST_F(RealKeys, PageDownKeepsTheZoomAndTheHorizontalPlace) {
    open_template("template-flyer");
    if (HasFatalFailure()) return;
    keys("ctrl+shift+p");
    ASSERT_TRUE(wait_for([&] { return document()->layout.pages.size() >= 2; })) << dump();
    keys("shift+Prior");
    ASSERT_TRUE(wait_for([&] { return tab().current_page == 0 && !viewport().animation; })) << dump();
    // Two steps up the zoom ladder from the fit: 100 %, then 150 %.
    ASSERT_LT(viewport().zoom, 1);
    keys("ctrl+equal");
    keys("ctrl+equal");
    ASSERT_TRUE(wait_for([&] { return viewport().zoom == 1.5 && !viewport().animation; })) << dump();
    const double zoom = viewport().zoom, pan_x = viewport().pan_x;
    keys("Next");
    ASSERT_TRUE(wait_for([&] { return tab().current_page == 1 && !viewport().animation; })) << dump();
    EXPECT_EQ(viewport().zoom, zoom);
    EXPECT_EQ(viewport().pan_x, pan_x);
    keys("Prior");
    ASSERT_TRUE(wait_for([&] { return tab().current_page == 0 && !viewport().animation; })) << dump();
    EXPECT_EQ(viewport().zoom, zoom);
}

}  // namespace
}  // namespace quirel_app::startup

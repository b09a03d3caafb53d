#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "canvas/viewport.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/startup/tests/real_app.hpp"
#include "ui/toast.hpp"

namespace quirel_app::startup {
namespace {

using namespace std::chrono_literals;

// The keyboard of the program's own window on a fresh account, pressed through XTest.
class RealKeys : public testing::RealApp {
  protected:
    gui::Entity<editor::Editor> editor() { return *editor::active_editor(*app_); }
    const editor::DocumentTab& tab() { return *editor().read(*app_).current(); }
    const canvas::Viewport& viewport() { return editor().read(*app_).canvas.read(*app_).viewport; }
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

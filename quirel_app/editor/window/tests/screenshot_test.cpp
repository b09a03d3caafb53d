#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fmt/format.h"
#include "gui_kit/theme.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/window/app_menus.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"
#include "quirel_app/editor/window/workspace.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::window::testing {
namespace {

constexpr std::string_view references = "quirel_app/editor/window/tests/references";

struct WholeWindow : WindowFixture {
    void open_newsletter() {
        install_app_menus(h.app);
        open(layout::samples::build_sample_document(4), "Newsletter");
        // The tiles render within the frames that ask for them.
        for (int i = 0; i < 4; ++i) h.redraw();
    }
    // The regions' bounds, one line each; absent regions say so.
    std::string regions_dump() {
        std::string out;
        for (const char* id : {"title-bar", "context-bar", "canvas", "pages-strip", "status-bar", "inspector",
                               "inspector-tabs", "inspector-body"}) {
            const gui::FrameNode* n = node(id);
            if (!n) {
                out += fmt::format("{} absent\n", id);
                continue;
            }
            out += fmt::format("{} [{},{} {}x{}]\n", id, n->bounds.origin.x, n->bounds.origin.y,
                               n->bounds.size.width, n->bounds.size.height);
        }
        return out;
    }
};

TEST_F(WholeWindow, TheNewsletterMatchesItsScreenshotsLightAndDark) {
    open_newsletter();
    ui::testing::expect_matches_reference(h.window(), references, "newsletter_light.png");
    gui_kit::set_theme_mode(h.app, gui_kit::ThemeMode::Dark);
    // As the window's appearance observer does: the canvas's pasteboard follows the theme.
    run([](Editor& e, gui::Window& w, EditorContext& cx) { canvas_refresh(e, w, cx); });
    for (int i = 0; i < 4; ++i) h.redraw();
    ui::testing::expect_matches_reference(h.window(), references, "newsletter_dark.png");
}

TEST_F(WholeWindow, TheRegionsKeepTheirPlaces) {
    open_newsletter();
    const std::string dump = regions_dump();
    EXPECT_EQ(node("context-bar")->bounds.size.height, context_bar_height);
    EXPECT_EQ(node("pages-strip")->bounds.size.height, pages_strip_height);
    EXPECT_EQ(node("inspector")->bounds.size.width, inspector_width);
    const std::filesystem::path file =
        std::filesystem::path(FOLVANE_SOURCE_DIR) / references / "newsletter_regions.txt";
    if (std::getenv("FOLVANE_UPDATE_REFERENCES")) std::ofstream(file) << dump;
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(dump, committed.str());
}

}  // namespace
}  // namespace quirel_app::editor::window::testing

#include <gtest/gtest.h>

#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/inspector/tests/tabs_fixture.hpp"
#include "ui/interface_mode.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::inspector::testing {
namespace {

constexpr std::string_view references = "quirel_app/editor/inspector/tests/references";

// The newsletter sample, its second page current, in the advanced mode so that the history shows.
struct TabScreenshots : TabFixture {
    void SetUp() override {
        ui::set_interface_mode(1, h.app);
        open(layout::samples::build_sample_document(4));
        tab().current_page = 1;
        h.redraw();
        h.redraw();
    }
};

TEST_F(TabScreenshots, TheStylesTabMatchesItsReference) {
    shown_tab = 1;
    h.redraw();
    ui::testing::expect_matches_reference(h.window(), references, "styles_tab.png");
}

TEST_F(TabScreenshots, ThePagesTabMatchesItsReference) {
    shown_tab = 2;
    h.redraw();
    ui::testing::expect_matches_reference(h.window(), references, "pages_tab.png");
}

}  // namespace
}  // namespace quirel_app::editor::inspector::testing

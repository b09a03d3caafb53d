#include <gtest/gtest.h>

#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"

namespace quirel_app::editor::window::testing {
namespace {

struct TemplateReturn : WindowFixture {};

// Back to the pages after a page template was edited: the page and the zoom the user left.
TEST_F(TemplateReturn, BackToThePagesReturnsToThePageAndViewLeft) {
    open(layout::samples::build_sample_document(6));  // the booklet, of several pages
    ASSERT_GT(read().current()->history().current_state().layout.pages.size(), 2u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { e.services->show_page(e, 2, false, w, cx); });
    h.clock->advance(std::chrono::seconds(2));
    settle();
    const canvas::Viewport left = read().canvas.read(h.app).viewport;
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        set_edited_template(e, e.current()->history().current_state().layout.masters.at(0).id, w, cx);
    });
    h.clock->advance(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(read().current()->current_page, 0u) << "the template is shown";
    h.window().dispatch_action(quirel::BackToPages{}, h.app);
    h.clock->advance(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(read().current()->current_page, 2u);
    const canvas::Viewport back = read().canvas.read(h.app).viewport;
    EXPECT_DOUBLE_EQ(back.zoom, left.zoom);
    EXPECT_DOUBLE_EQ(back.pan_x, left.pan_x);
    EXPECT_DOUBLE_EQ(back.pan_y, left.pan_y);
}

}  // namespace
}  // namespace quirel_app::editor::window::testing

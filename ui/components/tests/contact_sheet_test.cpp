#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/appearance.hpp"
#include "ui/components/button.hpp"
#include "ui/components/empty.hpp"
#include "ui/components/menu.hpp"
#include "ui/components/panel_tabs.hpp"
#include "ui/components/section.hpp"
#include "ui/components/segmented.hpp"
#include "ui/components/tabs.hpp"

namespace ui::components {
namespace {

using namespace std::chrono_literals;

// Every control of the library at rest, disabled and selected; one hovered, one pressed and one
// focused from the keyboard.
gui::AnyElement sheet() {
    auto act = std::make_shared<const button::OnClick>([](gui::Window&, gui::App&) {});
    auto buttons = gui::div().flex_row().gap(gui::px(8)).p(gui::px(8));
    const char* names[] = {"Primary", "Secondary", "Ghost", "Danger"};
    for (int v = 0; v < 4; ++v) {
        button::Button b{std::string("b-") + names[v], names[v]};
        b.variant = static_cast<button::ButtonVariant>(v);
        b.size = static_cast<button::ButtonSize>(v % 3);
        b.on_click = act;
        if (v == 0) b.shortcut = "secondary-shift-s";
        std::move(buttons).child(std::move(b));
    }
    button::Button off{"b-off", "Disabled"};
    off.disabled = true;
    std::move(buttons).child(std::move(off));

    segmented::SegmentedControl seg{
        {segmented::Segment{"Left"}, segmented::Segment{"Centre"}, segmented::Segment{"Right"}}, "seg", 1};
    tabs::TabStrip strip{
        {{"doc-0", "Flyer", false}, {"doc-1", "Poster", true}, {"doc-2", "Menu", false}}, "doc-tabs", 0};
    tabs::PanelTabs panel{{"Page", "Text", "Picture"}, {}, "panel-tabs", 0};
    std::vector<menu::MenuEntry> entries{
        menu::MenuItem{"m-cut", "Cut", "secondary-x"}, menu::Separator{},
        menu::MenuItem{"m-delete", "Delete", std::nullopt, nullptr, std::nullopt, true},
        menu::MenuItem{"m-off", "Unavailable", std::nullopt, nullptr, std::nullopt, false, true}};
    std::vector<gui::AnyElement> help_children;
    help_children.push_back(gui::div().child_text("Margins and columns").into_element());
    return gui::div()
        .size_full()
        .flex_col()
        .items(gui::Align::Start)
        .gap(gui::px(8))
        .p(gui::px(8))
        .child(gui::div().w(gui::px(500)).child(std::move(strip)))
        .child(std::move(buttons))
        .child(gui::div()
                   .flex_row()
                   .gap(gui::px(16))
                   .p_x(gui::px(8))
                   .child(std::move(seg))
                   .child(gui::div().w(gui::px(260)).child(std::move(panel))))
        .child(gui::div()
                   .flex_row()
                   .gap(gui::px(16))
                   .p_x(gui::px(8))
                   .child(gui::div().child(menu::menu_element(std::move(entries))))
                   .child(gui::div()
                              .w(gui::px(260))
                              .child(section::HelpSection{std::move(help_children), "help", "Pages",
                                                          "Add and move pages."}))
                   .child(gui::div()
                              .w(gui::px(260))
                              .child(empty::EmptyState{"empty", "Nothing here",
                                                       "Documents you open show here.", std::nullopt,
                                                       gui_kit::icon_index("icons/inbox.svg").value_or(0)})))
        .into_element();
}

TEST(ContactSheet, TheControlsMatchTheirReferencePerTheme) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return sheet(); }, {900, 420});
    install_theme(h.app);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        apply_theme_mode(dark, h.app);
        h.redraw();
        h.app.run_until_idle();
        h.input().mouse_down(h.bounds("b-Ghost")->center());  // pressed, and focused by the press
        h.input().press("tab");                               // Danger, focused from the keyboard
        h.input().hover("b-Secondary");                       // hovered
        h.app.run_until_idle();
        const std::filesystem::path reference =
            std::filesystem::path(FOLVANE_SOURCE_DIR "/ui/tests/references") /
            (dark ? "controls_dark.png" : "controls_light.png");
        if (std::getenv("FOLVANE_UPDATE_REFERENCES")) {
            ASSERT_TRUE(gui::headless::save_png(h.window(), reference));
        }
        auto difference = gui::headless::compare_with_png(h.window(), reference, 8);
        ASSERT_TRUE(difference.has_value()) << difference.error();
        EXPECT_LT(difference->differing_fraction, 0.002)
            << "max channel difference " << difference->max_channel_difference;
        h.input().mouse_up(h.bounds("b-Ghost")->center());
        h.window().blur();
    }
}

}  // namespace
}  // namespace ui::components

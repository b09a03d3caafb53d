#include <gtest/gtest.h>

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
#include "ui/tests/reference_image.hpp"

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

// Steps the keyboard focus on until `id` holds it.
bool tab_onto(gui_kit::testing::KitHarness& h, std::string_view id) {
    for (int step = 0; step < 20; ++step) {
        h.input().press("tab");
        if (const auto* node = h.window().frame_record().find(id); node && node->states.focused) return true;
    }
    return false;
}

TEST(ContactSheet, TheControlsMatchTheirReferencePerTheme) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return sheet(); }, {900, 420});
    install_theme(h.app);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const std::string theme = dark ? "dark" : "light";
        apply_theme_mode(dark, h.app);
        h.redraw();
        h.app.run_until_idle();
        h.input().mouse_down(h.bounds("b-Ghost")->center());  // pressed, and focused by the press
        h.input().press("tab");                               // Danger, focused from the keyboard
        h.input().hover("b-Secondary");                       // hovered
        h.app.run_until_idle();
        ui::testing::expect_matches_reference(h.window(), "controls_" + theme + ".png");
        h.input().mouse_up(h.bounds("b-Ghost")->center());
        h.window().blur();

        // The segmented control focused from the keyboard and the unsaved tab hovered.
        ASSERT_TRUE(tab_onto(h, "seg"));
        h.input().hover("doc-tabs-doc-1");
        h.app.run_until_idle();
        ui::testing::expect_matches_reference(h.window(), "controls_more_states_" + theme + ".png");
        h.window().blur();

        // A menu row pressed, and the help heading focused from the keyboard with its text shown.
        h.input().mouse_down(h.bounds("m-cut")->center());
        ASSERT_TRUE(tab_onto(h, "help"));
        h.app.run_until_idle();
        ui::testing::expect_matches_reference(h.window(), "controls_pressed_and_help_" + theme + ".png");
        h.input().mouse_up(h.bounds("m-cut")->center());
        h.window().blur();
    }
}

}  // namespace
}  // namespace ui::components

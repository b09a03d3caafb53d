#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/menu.hpp"
#include "gui_kit/popover.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"

namespace gui_kit {
namespace {

struct Sheet {
    std::optional<gui::Entity<InputState>> filled, empty, notes;

    gui::AnyElement render(gui::Window&, gui::Context<testing::FunctionView>& cx) {
        gui::App& app = cx.app();
        if (!filled) {
            filled = app.new_entity<InputState>([](auto& c) {
                InputState s(c.app());
                s.set_text("Selected text");
                s.edit.anchor = 0;
                s.edit.head = 8;
                return s;
            });
            empty = app.new_entity<InputState>([](auto& c) {
                InputState s(c.app());
                s.placeholder = "Placeholder";
                return s;
            });
            notes = app.new_entity<InputState>([](auto& c) {
                InputState s(c.app(), true);
                s.set_text("First line\nSecond line");
                return s;
            });
        }
        auto row = [] { return gui::div().flex_row().items_center().gap(gui::px(8)); };
        std::vector<MenuItem> items{
            MenuItem::action_item("Cut", {}), MenuItem::action_item("Rulers", {}, true),
            MenuItem::separator(),
            MenuItem::submenu_item(Menu{"Arrange", {MenuItem::action_item("Front", {})}})};
        auto list = gui::div().flex_col();
        for (int i = 0; i < 12; ++i)
            std::move(list).child(gui::div().h(gui::px(20)).child_text("Row " + std::to_string(i)));
        return gui::div()
            .size_full()
            .p(gui::px(16))
            .flex_col()
            .gap(gui::px(12))
            .child(row()
                       .child(button("b-default").label("Default"))
                       .child(button("b-primary").label("Primary").style(ButtonStyle::Primary))
                       .child(button("b-ghost").label("Ghost").style(ButtonStyle::Ghost))
                       .child(button("b-outlined").label("Outlined").style(ButtonStyle::Outlined))
                       .child(button("b-danger").label("Danger").style(ButtonStyle::Danger))
                       .child(button("b-disabled").label("Disabled").disabled())
                       .child(icon_button("b-icon", "icons/plus.svg", "Add")))
            .child(row()
                       .child(checkbox("c-on", true, "Checked", {}))
                       .child(checkbox("c-off", false, "Unchecked", {}))
                       .child(switch_toggle("s-on", true, "On", {}))
                       .child(switch_toggle("s-off", false, "Off", {}))
                       .child(button("b-menu").label("Menu").dropdown_menu(
                           [](auto&, auto&) { return std::vector<MenuItem>{}; })))
            .child(row()
                       .child(TextInput("i-filled", *filled).width(180))
                       .child(TextInput("i-empty", *empty).width(180))
                       .child(TextInput("i-notes", *notes).rows(2).width(180)))
            .child(row()
                       .items(gui::Align::Start)
                       .child(gui::div()
                                  .w(gui::px(200))
                                  .child(MenuPanel("m", items, PopoverHandle{}, MenuOptions{180, 200})))
                       .child(gui::div()
                                  .w(gui::px(160))
                                  .border(1)
                                  .border_color(theme_color(app, "border"))
                                  .child(ScrollView("sv", 100).child(std::move(list))))
                       .child(tooltip_card(app, "Save", "Ctrl+S")))
            .into_element();
    }
};

void compare_sheet(ThemeMode mode, const char* name) {
    auto sheet = std::make_shared<Sheet>();
    testing::KitHarness h(
        [sheet](gui::Window& w, gui::Context<testing::FunctionView>& cx) { return sheet->render(w, cx); },
        {720, 420});
    set_theme_mode(h.app, mode);
    h.app.run_until_idle();
    // Scrolled views draw their thumb from the last frame's content.
    h.redraw();
    const std::filesystem::path reference =
        std::filesystem::path(FOLVANE_SOURCE_DIR) / "gui_kit/tests/data" / name;
    if (std::getenv("FOLVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(gui::headless::save_png(h.window(), reference));
    }
    auto difference = gui::headless::compare_with_png(h.window(), reference, 8);
    ASSERT_TRUE(difference.has_value()) << difference.error();
    EXPECT_LT(difference->differing_fraction, 0.002)
        << "max channel difference " << difference->max_channel_difference;
}

TEST(ContactSheet, LightThemeMatchesItsReference) {
    compare_sheet(ThemeMode::Light, "contact_sheet_light.png");
}

TEST(ContactSheet, DarkThemeMatchesItsReference) {
    compare_sheet(ThemeMode::Dark, "contact_sheet_dark.png");
}

}  // namespace
}  // namespace gui_kit

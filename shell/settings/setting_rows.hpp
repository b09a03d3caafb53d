#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/menu.hpp"
#include "shell/choice_items.hpp"
#include "shell/settings_store.hpp"

namespace shell::settings {

// The title over the optional description, taking the row's free width from a basis of 0.
gui::Div setting_label_column(gui::App& app, std::string title, std::optional<std::string> description);

// A title with an optional description beside a control; the control moves under the title when
// the row is too narrow for both.
gui::AnyElement setting_row(gui::App& app, std::string title, std::optional<std::string> description,
                            gui::AnyElement control);
// The same, on one line: the label column shrinks and the trailing element keeps its size.
gui::AnyElement setting_row_nowrap(gui::App& app, std::string title, std::optional<std::string> description,
                                   std::optional<gui::AnyElement> trailing = std::nullopt);
// A card of rows with a thin line between them.
gui::AnyElement settings_section(gui::App& app, std::vector<gui::AnyElement> rows);
// A muted line of text inside a card.
gui::AnyElement settings_note(gui::App& app, std::string text);

// Sets one field of the shell settings to a switch's new state.
using ShellSwitchSetter = void (*)(ShellSettings&, bool);
// The kit's switch, bound to one field through the one way settings change.
gui::AnyElement setting_switch(std::string id, bool checked, ShellSwitchSetter setter);

// Choosing an item hands its value to the setter through the one way settings change.
template <typename Value>
using ShellValueSetter = void (*)(ShellSettings&, Value);

// One check item per option, checked on the current value.
template <typename Value>
std::vector<gui_kit::MenuItem> choice_menu(const std::vector<ChoiceEntry<Value>>& options, Value current,
                                           ShellValueSetter<Value> setter) {
    auto change =
        std::make_shared<const std::function<void(Value, gui::App&)>>([setter](Value value, gui::App& app) {
            change_shell_setting(app, [&](ShellSettings& s) { setter(s, value); });
        });
    return choice_menu_items(gui_kit::Menu{}, options, current, std::move(change)).items;
}

// The label of the option holding `current`; empty when none does.
template <typename Value>
std::string choice_label(const std::vector<ChoiceEntry<Value>>& options, Value current) {
    for (const auto& option : options) {
        if (option.value == current) return option.label;
    }
    return {};
}

// A dropdown button showing the current option, whose menu offers every option.
template <typename Value>
gui::AnyElement choice_dropdown(std::string id, std::vector<ChoiceEntry<Value>> options, Value current,
                                ShellValueSetter<Value> setter) {
    std::string label = choice_label(options, current);
    return gui_kit::button(std::move(id))
        .label(std::move(label))
        .style(gui_kit::ButtonStyle::Outlined)
        .dropdown_menu([options = std::move(options), current, setter](gui::Window&, gui::App&) {
            return choice_menu(options, current, setter);
        })
        .into_element();
}

}  // namespace shell::settings

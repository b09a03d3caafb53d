#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui_kit/menu.hpp"
#include "shell/settings_store.hpp"

namespace shell {

template <typename Value>
struct ChoiceEntry {
    std::string label;
    Value value{};
};

// A choice row of the settings window: its options, the setter of its field and the value now.
struct ChoiceRow {
    std::vector<ChoiceEntry<std::uint8_t>> options;
    std::shared_ptr<const ShellByteSetter> setter;
    std::uint8_t current = 0;
};

// One item per option, checked on the current value; choosing one changes the setting.
std::vector<gui_kit::MenuItem> choice_items(const ChoiceRow& row);

// The menu with one checkable item per entry appended, checked where the value equals `current`;
// choosing one hands its value to `change`.
template <typename Value>
gui_kit::Menu choice_menu_items(gui_kit::Menu menu, const std::vector<ChoiceEntry<Value>>& entries,
                                Value current,
                                std::shared_ptr<const std::function<void(Value, gui::App&)>> change) {
    for (const auto& entry : entries) {
        gui_kit::MenuItem item;
        item.label = entry.label;
        item.checked = entry.value == current;
        item.on_select = [change, value = entry.value](gui::Window&, gui::App& app) {
            (*change)(value, app);
        };
        menu.items.push_back(std::move(item));
    }
    return menu;
}

}  // namespace shell

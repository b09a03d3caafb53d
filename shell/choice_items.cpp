#include "shell/choice_items.hpp"

namespace shell {

std::vector<gui_kit::MenuItem> choice_items(const ChoiceRow& row) {
    auto change = std::make_shared<const std::function<void(std::uint8_t, gui::App&)>>(
        [setter = row.setter](std::uint8_t value, gui::App& app) {
            set_choice_setting(*setter, value, app);
        });
    return choice_menu_items(gui_kit::Menu{}, row.options, row.current, std::move(change)).items;
}

}  // namespace shell

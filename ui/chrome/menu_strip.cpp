#include "ui/chrome/menu_strip.hpp"

#include <fmt/format.h>

#include "gui/cached.hpp"
#include "gui/div.hpp"
#include "gui/text_system.hpp"
#include "gui/view.hpp"
#include "gui_kit/app_menus.hpp"
#include "gui_kit/button.hpp"
#include "texts/language.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace ui::chrome {
namespace {

constexpr float menu_min_width = 220;
// A full strip's button: its side padding, the gap before the chevron and the chevron; the strip's gap.
constexpr float menu_button_padding_x = 10;
constexpr float menu_button_gap = 6;
constexpr float chevron_size = 14;
constexpr float strip_gap = 2;
constexpr float compact_min_width = 200;
// Room kept above and below a popup so that it never reaches the window's edges.
constexpr float viewport_margin = 64;

}  // namespace

std::vector<gui_kit::Menu> clone_app_menus(gui::App& app) {
    const gui_kit::AppMenus* installed = gui_kit::installed_menus(app);
    return installed ? installed->menus : std::vector<gui_kit::Menu>{};
}

std::vector<gui_kit::MenuItem> fill_popup_menu(const std::vector<gui_kit::MenuItem>& items) {
    using Kind = gui_kit::MenuItem::Kind;
    std::vector<gui_kit::MenuItem> rows;
    for (const gui_kit::MenuItem& item : items) {
        switch (item.kind) {
            case Kind::Separator:
                if (!rows.empty() && rows.back().kind != Kind::Separator)
                    rows.push_back(gui_kit::MenuItem::separator());
                break;
            case Kind::Submenu: {
                gui_kit::Menu nested{item.submenu ? item.submenu->title : item.label, {}};
                if (item.submenu) nested.items = fill_popup_menu(item.submenu->items);
                rows.push_back(gui_kit::MenuItem::submenu_item(std::move(nested)));
                break;
            }
            case Kind::Services:
                break;
            case Kind::Action: {
                auto row = gui_kit::MenuItem::action_item(item.label, item.action, item.checked);
                row.disabled = item.disabled;
                row.shortcut = item.shortcut;
                rows.push_back(std::move(row));
                break;
            }
        }
    }
    return rows;
}

float full_menu_strip_width(const gui::Window& window, gui::App& app) {
    // The kit's buttons set their labels at 13 px, weight 500.
    const gui::Font font{window.text_style().families, 500, false};
    float width = 0;
    // Asked at every frame: the installed menus are read where they are, not copied.
    const gui_kit::AppMenus* installed = gui_kit::installed_menus(app);
    if (!installed) return width;
    const std::vector<gui_kit::Menu>& menus = installed->menus;
    for (const gui_kit::Menu& menu : menus)
        width += 2 * menu_button_padding_x + app.text_system().line_width(menu.title, font, 13) +
                 menu_button_gap + chevron_size;
    if (menus.size() > 1) width += strip_gap * static_cast<float>(menus.size() - 1);
    return width;
}

gui_kit::MenuOptions menu_strip_options(float min_width, const gui::Window& window) {
    gui_kit::MenuOptions options;
    options.min_width = min_width;
    options.max_height = window.viewport_size().height - viewport_margin;
    options.trailing_separator = gui_kit::TrailingSeparator::Keep;
    return options;
}

gui::AnyElement MenuStrip::into_element() && {
    return gui::component(std::move(*this));
}

namespace {

// All the strip is drawn from besides the installed menus, which are a global of the application.
struct StripInputs {
    bool compact = false;
    float window_height = 0;
    texts::Language language{};
    friend bool operator==(const StripInputs&, const StripInputs&) = default;
};

}  // namespace

gui::AnyElement MenuStrip::render(gui::Window& window, gui::App&) {
    // Kept from frame to frame: the menus change far less often than the window draws.
    return gui::cached(gui::ElementId("menu-strip"),
                       StripInputs{compact, window.viewport_size().height, texts::current_language()},
                       [](const StripInputs& inputs, gui::Window& w, gui::App& a) {
                           return menu_strip_render(MenuStrip{inputs.compact}, w, a);
                       });
}

gui::AnyElement menu_strip_render(MenuStrip strip, gui::Window& window, gui::App& app) {
    auto menus = clone_app_menus(app);
    if (strip.compact) {
        auto shared = std::make_shared<const std::vector<gui_kit::Menu>>(std::move(menus));
        const std::string tooltip(texts::current_texts<texts::UiCommonCatalogue>().menu);
        return gui::div()
            .flex_row()
            .items_center()
            .child(gui_kit::button("app-menu")
                       .icon("icons/menu.svg")
                       .tooltip(tooltip)
                       .menu_options(menu_strip_options(compact_min_width, window))
                       .dropdown_menu([shared](gui::Window&, gui::App&) {
                           std::vector<gui_kit::MenuItem> root;
                           for (const gui_kit::Menu& menu : *shared)
                               root.push_back(gui_kit::MenuItem::submenu_item(
                                   {menu.title, fill_popup_menu(menu.items)}));
                           return root;
                       }))
            .into_element();
    }
    // The strip keeps its width; the title bar's other leading items give way first.
    auto row = gui::div().flex_row().flex_none().items_center().gap(gui::px(strip_gap));
    const gui_kit::MenuOptions options = menu_strip_options(menu_min_width, window);
    for (std::size_t i = 0; i < menus.size(); ++i) {
        auto items = std::make_shared<const std::vector<gui_kit::MenuItem>>(std::move(menus[i].items));
        std::move(row).child(
            gui_kit::button(fmt::format("app-menu-{}", i))
                .label(menus[i].title)
                .padding_x(menu_button_padding_x)
                .menu_options(options)
                .dropdown_menu([items](gui::Window&, gui::App&) { return fill_popup_menu(*items); }));
    }
    return std::move(row).into_element();
}

}  // namespace ui::chrome

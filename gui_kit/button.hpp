#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/action.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/menu.hpp"

namespace gui_kit {

enum class ButtonStyle : unsigned char { Default, Primary, Ghost, Outlined, Danger };

// A button: a label and/or an icon in one of the styles. Clicking runs the handler, else
// dispatches the action from the focused element; its tooltip names the action's key binding.
// With a dropdown menu it opens the menu instead.
class Button {
  public:
    explicit Button(std::string id) : id_(std::move(id)) {}
    Button&& label(std::string l) && {
        label_ = std::move(l);
        return std::move(*this);
    }
    Button&& icon(std::string path) && {
        icon_ = std::move(path);
        return std::move(*this);
    }
    Button&& style(ButtonStyle s) && {
        style_ = s;
        return std::move(*this);
    }
    Button&& disabled(bool d = true) && {
        disabled_ = d;
        return std::move(*this);
    }
    Button&& selected(bool s = true) && {
        selected_ = s;
        return std::move(*this);
    }
    Button&& tooltip(std::string title) && {
        tooltip_ = std::move(title);
        return std::move(*this);
    }
    // The button Enter presses in its dialog, wherever the focus is inside it.
    Button&& is_default(bool d = true) && {
        default_ = d;
        return std::move(*this);
    }
    Button&& action(gui::BoxedAction a) && {
        action_ = std::move(a);
        return std::move(*this);
    }
    Button&& on_click(std::function<void(gui::Window&, gui::App&)> f) && {
        on_click_ = std::move(f);
        return std::move(*this);
    }
    Button&& dropdown_menu(std::function<std::vector<MenuItem>(gui::Window&, gui::App&)> items) && {
        menu_ = std::move(items);
        return std::move(*this);
    }
    Button&& menu_options(MenuOptions options) && {
        menu_options_ = options;
        return std::move(*this);
    }
    // The side padding of a button with a label (12 px by default).
    Button&& padding_x(float padding) && {
        padding_x_ = padding;
        return std::move(*this);
    }

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);

  private:
    gui::AnyElement render_box(bool open, gui::Window& window, gui::App& app);
    std::string id_;
    std::optional<std::string> label_;
    std::optional<std::string> icon_;
    ButtonStyle style_ = ButtonStyle::Default;
    bool disabled_ = false;
    bool selected_ = false;
    bool default_ = false;
    std::optional<std::string> tooltip_;
    gui::BoxedAction action_;
    std::function<void(gui::Window&, gui::App&)> on_click_;
    std::function<std::vector<MenuItem>(gui::Window&, gui::App&)> menu_;
    MenuOptions menu_options_;
    float padding_x_ = 12;
};

inline Button button(std::string id) {
    return Button(std::move(id));
}
// A square ghost button holding only an icon, with a tooltip.
inline Button icon_button(std::string id, std::string icon_path, std::string tooltip) {
    return Button(std::move(id))
        .icon(std::move(icon_path))
        .style(ButtonStyle::Ghost)
        .tooltip(std::move(tooltip));
}

}  // namespace gui_kit

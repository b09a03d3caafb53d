#pragma once

#include <functional>
#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"

namespace gui_kit {

// A text field on an InputState entity: single-line, or multi-line with a fixed number of rows or
// rows that grow with the text. It emits InputEvent on its entity.
class TextInput {
  public:
    TextInput(std::string id, gui::Entity<InputState> state) : id_(std::move(id)), state_(std::move(state)) {}
    TextInput&& rows(int fixed) && {
        min_rows_ = max_rows_ = fixed;
        return std::move(*this);
    }
    TextInput&& growing(int min_rows, int max_rows) && {
        min_rows_ = min_rows;
        max_rows_ = max_rows;
        return std::move(*this);
    }
    TextInput&& width(float w) && {
        width_ = w;
        return std::move(*this);
    }
    // Without its own frame and background, filling its container: for a field that draws its own box.
    TextInput&& bare() && {
        bare_ = true;
        return std::move(*this);
    }
    // Runs at Enter in a single-line input, before its PressEnter event and before a dialog's default
    // button: a field that applies its text on Enter does it here, so the button sees it applied.
    using EnterHook = std::function<void(gui::Window&, gui::App&)>;
    TextInput&& on_enter(EnterHook hook) && {
        on_enter_ = std::move(hook);
        return std::move(*this);
    }

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);

  private:
    std::string id_;
    gui::Entity<InputState> state_;
    int min_rows_ = 1;
    int max_rows_ = 1;
    std::optional<float> width_;
    bool bare_ = false;
    EnterHook on_enter_;
};

// Laid anywhere in the element that tracks `focus`: text typed while it has the focus replaces the
// field's text, with the focus moved into the field, as a panel whose list has the focus takes a
// typed name.
gui::AnyElement typing_goes_into(gui::FocusHandle focus, gui::WindowId window, gui::App& app,
                                 gui::Entity<InputState> field);

inline constexpr float input_font_size = 13;
inline constexpr float input_line_height = 18;
inline constexpr float input_padding_x = 8;
inline constexpr float input_padding_y = 7;

}  // namespace gui_kit

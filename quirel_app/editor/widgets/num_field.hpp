#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"

namespace quirel_app::editor::widgets {

using NumChange = std::function<void(double, gui::Window&, gui::App&)>;

// What the user typed, worked out: a sum or product, with a unit or per-cent sign at the end and a
// comma for the point. Nothing when the text is no finite number.
std::optional<double> evaluate_field_text(std::string_view text);

// The per-window state of one numeric field, kept under the field's id.
struct NumState {
    // What the field last wrote into its text or last committed.
    std::optional<double> value;
    gui::Entity<gui_kit::InputState> input;
    std::optional<NumChange> on_change;
    gui::Subscription commits;
    // The text the field wrote into its input, until a commit: leaving it so applies nothing.
    std::optional<std::string> shown;
};

// A number entry, described anew on every render; it hands each committed number to `on_change`
// and never rewrites the text while the user is typing in it.
struct NumField {
    std::optional<double> value = std::nullopt;
    std::optional<std::string> trailing_icon = std::nullopt;
    std::string id;
    std::optional<std::string> suffix = std::nullopt;
    std::optional<std::string> prefix = std::nullopt;
    std::optional<std::pair<std::string, std::string>> tooltip = std::nullopt;
    NumChange on_change = {};
    std::uint16_t decimals = 0;
    // Takes the focus with its text selected when first drawn, so typing replaces the number.
    bool focus_on_open = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

// Works out the input's text on Enter and on leaving the field.
void commit_num_field(const gui::Entity<NumState>& state, const gui_kit::InputEvent& event,
                      gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor::widgets

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "shell/choice_items.hpp"
#include "shell/preferences.hpp"

namespace shell::settings {

// The language options: the system's first (255), then the seven languages by their own names.
std::vector<ChoiceEntry<std::uint8_t>> language_options();

// The sections of the General page, the host's rows added to the first.
std::vector<gui::AnyElement> render_general_page(gui::App& app, const ShellSettings& settings,
                                                 std::vector<gui::AnyElement> extra_rows);
// The one section of the Appearance page, the host's rows added to it.
std::vector<gui::AnyElement> render_appearance_page(gui::App& app, const ShellSettings& settings,
                                                    std::vector<gui::AnyElement> extra_rows);

// The chooser's look in the theme of the moment.
struct ChooserLook {
    bool dark = false;
    gui::Rgba track() const { return {0, 0, 0, dark ? 0.28f : 0.06f}; }
    gui::Rgba selected() const { return {1, 1, 1, dark ? 0.13f : 1.0f}; }
};

// One segment of the colour-scheme chooser; a click picks its appearance.
gui::AnyElement appearance_segment(gui::App& app, const ChooserLook& look, std::uint8_t index, bool selected,
                                   std::string label, std::string_view icon);

}  // namespace shell::settings

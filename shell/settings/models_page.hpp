#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace shell::settings {

// A download size in the current language: "1.5 GB" from a billion bytes up, else whole
// megabytes, at least 1.
std::string model_size_text(std::uint64_t bytes);

// The card of the wanted models, and a card with the graphics-card switch when one is for speech.
std::vector<gui::AnyElement> render_models_page(gui::Window& window, gui::App& app);

}  // namespace shell::settings

#pragma once

#include "gui/app.hpp"

namespace shell::ml {

// Whether speech models may use the graphics card: the value stored in this run, else the models
// folder's "settings.json", else true.
bool gpu_enabled(gui::App& app);

// Stores the value for the run and writes {"gpu":…} over "settings.json"; a file that cannot be
// written is left as it is. The window is the switch's and is not used.
void set_gpu_enabled(bool value, gui::Window* window, gui::App& app);

}  // namespace shell::ml

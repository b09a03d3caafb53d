#pragma once

#include <vector>

#include "gui/app.hpp"
#include "models/model_records.hpp"

namespace shell::ml {

// The catalogue models the application wants offered, each followed by the model it needs unless
// that one is listed already; ids the catalogue lacks are left out.
std::vector<const models::Model*> wanted_models(gui::App& app);

}  // namespace shell::ml

#include "shell/ml/models_state.hpp"

namespace shell::ml {

ModelsState& models_state(gui::App& app) {
    if (!app.has_global<ModelsState>()) app.set_global(ModelsState{});
    return app.global<ModelsState>();
}

ModelsState* find_models_state(gui::App& app) {
    if (!app.has_global<ModelsState>()) return nullptr;
    return &app.global<ModelsState>();
}

}  // namespace shell::ml

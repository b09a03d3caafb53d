#include "shell/ml/gpu_setting.hpp"

#include "base/json_parse.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/read_small_file.hpp"
#include "shell/write_state_file.hpp"

namespace shell::ml {
namespace {

constexpr std::string_view settings_file = "settings.json";

bool read_gpu_setting(const std::filesystem::path& path) {
    // Checked on the descriptor read: a pipe put at the name after a check by path held the read.
    const auto text = read_small_file(path);
    if (!text) return true;
    auto parsed = base::json::parse(*text);
    if (!parsed || !parsed->value.is_object()) return true;
    const base::json::Value* gpu = parsed->value.find("gpu");
    return gpu == nullptr || !gpu->is_bool() || gpu->as_bool();
}

}  // namespace

bool gpu_enabled(gui::App& app) {
    if (const ModelsState* state = find_models_state(app); state != nullptr && state->gpu) return *state->gpu;
    auto folder = models_folder();
    return !folder || read_gpu_setting(*folder / settings_file);
}

void set_gpu_enabled(bool value, gui::Window* /*window*/, gui::App& app) {
    models_state(app).gpu = value;
    if (auto folder = models_folder()) {
        // Renamed into place, so a link left at the name is replaced rather than written through.
        (void)write_state_file(*folder, settings_file, value ? R"({"gpu":true})" : R"({"gpu":false})");
    }
    app.refresh_windows();
}

}  // namespace shell::ml

#include "shell/ml/gpu_setting.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/json_parse.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/write_state_file.hpp"

namespace shell::ml {
namespace {

constexpr std::string_view settings_file = "settings.json";

bool read_gpu_setting(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return true;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return true;
    auto parsed = base::json::parse(text);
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

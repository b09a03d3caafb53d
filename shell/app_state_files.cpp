#include "shell/app_state_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/json.hpp"
#include "base/try.hpp"
#include "platform/data_dir.hpp"
#include "shell/json_record.hpp"
#include "shell/preferences_json.hpp"
#include "shell/read_small_file.hpp"
#include "shell/recent_files.hpp"

namespace shell {
namespace {

namespace json = base::json;

constexpr std::array<std::string_view, 5> window_keys{"x", "y", "width", "height", "maximized"};

std::expected<void, json::ReadError> read_window_field(std::size_t index, const json::Value& value,
                                                       WindowState& window) {
    if (index == 4) {
        BASE_TRY_INTO(maximized, json::read_bool(value));
        window.maximized = *maximized;
        return {};
    }
    BASE_TRY_INTO(number, json::read_f32(value));
    float* fields[] = {&window.x, &window.y, &window.width, &window.height};
    *fields[index] = *number;
    return {};
}

bool usable_window(const WindowState& w) {
    return std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.width) && std::isfinite(w.height) &&
           w.width >= 600 && w.width <= 20000 && w.height >= 440 && w.height <= 20000;
}

std::vector<std::filesystem::path> read_recent(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> recent;
    auto content = read_small_file(folder / "recent.json");
    if (!content) return recent;
    auto stored = read_recent_json(*content);
    if (!stored) return recent;
    // Oldest first, so that each remembered path ends up in front of the older ones.
    for (auto path = stored->rbegin(); path != stored->rend(); ++path) {
        remember_recent(recent, *path, max_recent_files);
    }
    return recent;
}

std::optional<WindowState> read_window(const std::filesystem::path& folder) {
    auto content = read_small_file(folder / "window.json");
    if (!content) return std::nullopt;
    auto window = read_window_json(*content);
    if (!window || !usable_window(*window)) return std::nullopt;
    return *window;
}

Preferences read_preferences(const std::filesystem::path& folder) {
    Preferences preferences;
    if (auto content = read_small_file(folder / "preferences.json")) {
        if (auto read = read_preferences_json(*content)) preferences = *read;
    }
    preferences.recent_limit = std::min<std::uint64_t>(preferences.recent_limit, max_recent_files);
    return preferences;
}

}  // namespace

std::expected<WindowState, StateFileError> read_window_json(std::string_view text) {
    BASE_TRY_INTO(root, parse_record(text, window_keys));
    WindowState window;
    if (root->is_array()) {
        if (root->size() != window_keys.size()) {
            return std::unexpected(StateFileError(json::ReadError::invalid_length(
                root->size(), json::struct_with_elements("WindowState", window_keys.size()))));
        }
        for (std::size_t i = 0; i < window_keys.size(); ++i) {
            BASE_TRY(read_window_field(i, (*root)[i], window));
        }
        return window;
    }
    if (!root->is_object()) {
        return std::unexpected(StateFileError(json::ReadError::invalid_type(*root, "struct WindowState")));
    }
    for (std::size_t i = 0; i < window_keys.size(); ++i) {
        const json::Value* value = root->find(window_keys[i]);
        if (value == nullptr)
            return std::unexpected(StateFileError(json::ReadError::missing_field(window_keys[i])));
        BASE_TRY(read_window_field(i, *value, window));
    }
    return window;
}

AppStateFiles read_app_state_files(const std::optional<std::filesystem::path>& data_folder) {
    if (!data_folder) return {};
    return AppStateFiles{
        .recent = read_recent(*data_folder),
        .preferences = read_preferences(*data_folder),
        .window = read_window(*data_folder),
    };
}

AppStateFiles read_app_state_files() {
    return read_app_state_files(platform::data_dir());
}

}  // namespace shell

#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor::tasks {

std::optional<std::vector<std::filesystem::path>> chosen_paths(gui_kit::OpenPanelResult result) {
    if (!result || !*result) return std::nullopt;
    return std::move(**result);
}

std::optional<std::filesystem::path> first_chosen_path(gui_kit::OpenPanelResult result) {
    auto paths = chosen_paths(std::move(result));
    if (!paths || paths->empty()) return std::nullopt;
    return std::move(paths->front());
}

std::optional<std::filesystem::path> chosen_path(gui_kit::SavePanelResult result) {
    if (!result) return std::nullopt;
    return std::move(*result);
}

std::optional<std::size_t> pressed_button(gui_kit::PromptResult result) {
    if (!result) return std::nullopt;
    return *result;
}

}  // namespace quirel_app::editor::tasks

#include "shell/ml/models_folder.hpp"

#include "platform/data_dir.hpp"
#include "shell/app_info.hpp"

namespace shell::ml {

std::string models_folder_name(std::string_view bundle_id) {
    const std::size_t dot = bundle_id.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? bundle_id : bundle_id.substr(0, dot);
    return std::string(stem) + ".models";
}

std::optional<std::filesystem::path> models_folder() {
    // Held to the data folder's rule: models and settings read from another user's folder could be theirs.
    return platform::own_data_home_folder(models_folder_name(app().bundle_id));
}

}  // namespace shell::ml

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell::ml {

// The bundle identifier cut before its last "." and ".models": every application of the maker
// shares one models folder.
std::string models_folder_name(std::string_view bundle_id);

// ${XDG_DATA_HOME:-$HOME/.local/share} / the models folder name, created 0700 when missing; none
// without a home folder or when another user holds it.
std::optional<std::filesystem::path> models_folder();

}  // namespace shell::ml

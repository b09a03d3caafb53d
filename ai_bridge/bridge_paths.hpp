#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace ai_bridge {

struct BridgePaths {
    std::filesystem::path folder;  // "ai" in the data folder
    std::filesystem::path socket;  // "ai.sock" in it
    std::filesystem::path secret;  // "secret" in it
};

// In the data folder of the bundle identifier; nothing when the home folder cannot be found.
std::optional<BridgePaths> bridge_paths(std::string_view bundle_id);
BridgePaths bridge_paths_in(const std::filesystem::path& data_folder);

}  // namespace ai_bridge

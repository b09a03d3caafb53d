#include "ai_bridge/bridge_paths.hpp"

#include "platform/data_dir.hpp"

namespace ai_bridge {

std::optional<BridgePaths> bridge_paths(std::string_view bundle_id) {
    // The data folder is named by the bundle identifier; its parent is the user's data home.
    auto data_folder = platform::data_dir();
    if (!data_folder) return std::nullopt;
    return bridge_paths_in(data_folder->parent_path() / bundle_id);
}

BridgePaths bridge_paths_in(const std::filesystem::path& data_folder) {
    const std::filesystem::path folder = data_folder / "ai";
    return BridgePaths{folder, folder / "ai.sock", folder / "secret"};
}

}  // namespace ai_bridge

#include "gui/assets.hpp"

#include <fstream>
#include <sstream>

namespace gui {

std::optional<std::string> DirectoryAssets::load(std::string_view path) const {
    const std::filesystem::path relative(path);
    if (relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    std::ifstream in(root_ / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

}  // namespace gui

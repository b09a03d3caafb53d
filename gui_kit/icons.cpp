#include "gui_kit/icons.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace gui_kit {

namespace {

constexpr std::string_view names[] = {
#include "gui_kit/icon_names.inc"
};
static_assert(std::size(names) <= 0x10000, "icon indices are 16 bits");

// Names the views use for icons the set calls otherwise.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> aliases{{
    {"close", "x"},
}};

constexpr std::string_view prefix = "icons/";
constexpr std::string_view suffix = ".svg";

std::optional<std::string_view> name_of_path(std::string_view path) {
    if (!path.starts_with(prefix) || !path.ends_with(suffix) || path.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    std::string_view name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    for (const auto& [alias, target] : aliases) {
        if (name == alias) return target;
    }
    return name;
}

}  // namespace

std::span<const std::string_view> icon_names() {
    return names;
}

std::optional<IconIndex> icon_index(std::string_view path) {
    auto name = name_of_path(path);
    if (!name) return std::nullopt;
    const auto it = std::lower_bound(std::begin(names), std::end(names), *name);
    if (it == std::end(names) || *it != *name) return std::nullopt;
    return static_cast<IconIndex>(it - std::begin(names));
}

std::optional<std::string> icon_path(IconIndex index) {
    if (index >= std::size(names)) return std::nullopt;
    return std::string(prefix) + std::string(names[index]) + std::string(suffix);
}

std::string canonical_asset_path(std::string_view path) {
    auto name = name_of_path(path);
    if (!name) return std::string(path);
    return std::string(prefix) + std::string(*name) + std::string(suffix);
}

std::filesystem::path default_assets_dir() {
    return FOLVANE_ASSETS_DIR;
}

std::optional<std::string> KitAssets::load(std::string_view path) const {
    return files_.load(canonical_asset_path(path));
}

}  // namespace gui_kit

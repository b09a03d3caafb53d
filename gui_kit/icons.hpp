#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gui/assets.hpp"

namespace gui_kit {

// An icon of the set by its place in the sorted list of names.
using IconIndex = std::uint16_t;

// Every icon name of the set, sorted ("x", not "icons/x.svg").
std::span<const std::string_view> icon_names();

// "icons/<name>.svg" (or an alias of one) to its index; none for a path outside the set.
std::optional<IconIndex> icon_index(std::string_view path);
// The canonical path of an index: "icons/x.svg".
std::optional<std::string> icon_path(IconIndex index);
// The path with an alias replaced by the icon it names; other paths as they are.
std::string canonical_asset_path(std::string_view path);

// The folder the build copied the assets into.
std::filesystem::path default_assets_dir();

// Assets under a folder, with the icon aliases resolved.
class KitAssets final : public gui::AssetSource {
  public:
    explicit KitAssets(std::filesystem::path root = default_assets_dir()) : files_(std::move(root)) {}
    std::optional<std::string> load(std::string_view path) const override;

  private:
    gui::DirectoryAssets files_;
};

}  // namespace gui_kit

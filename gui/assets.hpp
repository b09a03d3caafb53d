#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gui {

// Where svg() and other elements find their files by asset path ("icons/x.svg").
class AssetSource {
  public:
    virtual ~AssetSource() = default;
    virtual std::optional<std::string> load(std::string_view path) const = 0;
};

// Assets under one folder; paths that climb out of it are refused.
class DirectoryAssets final : public AssetSource {
  public:
    explicit DirectoryAssets(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> load(std::string_view path) const override;

  private:
    std::filesystem::path root_;
};

}  // namespace gui

#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Why a private folder could not be had.
struct PrivateFolderError {
    enum class Kind { NoBase, NotAFolder, NotOurs, Io };
    Kind kind = Kind::Io;
    std::filesystem::path path;
    int error_number = 0;

    std::string to_string() const;
};

// $XDG_RUNTIME_DIR when it is set, absolute and a folder of ours; none otherwise.
std::expected<std::filesystem::path, PrivateFolderError> runtime_dir();

// Makes `folder` (its parent must exist) a folder only this user can enter: created 0700 when
// missing, a link in its place is refused rather than followed, and one of ours with looser
// permissions is tightened.
std::expected<std::filesystem::path, PrivateFolderError> ensure_private_folder(
    const std::filesystem::path& folder);

// `runtime_name` in the runtime folder, else `data_name` in the data folder, made private as above.
std::expected<std::filesystem::path, PrivateFolderError> private_runtime_or_data_folder(
    std::string_view runtime_name, std::string_view data_name);

// The private folder for print copies and downloads: "org.folvane.Folvane-tmp" in the runtime folder,
// else "tmp" in the data folder.
std::expected<std::filesystem::path, PrivateFolderError> private_temp_dir();

}  // namespace platform

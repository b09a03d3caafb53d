#pragma once

#include <expected>
#include <filesystem>
#include <string>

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

// The private folder for print copies and downloads: "org.folvane.Folvane-tmp" in the runtime folder,
// else "tmp" in the data folder.
std::expected<std::filesystem::path, PrivateFolderError> private_temp_dir();

}  // namespace platform

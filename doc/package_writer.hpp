#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "doc/package_contents.hpp"
#include "doc/project_file_error.hpp"

namespace doc {

// Gives the PNG of the document's first page (256 pixels on its longer side), or none when it could not
// be rendered.
using ThumbnailSource = std::function<std::optional<std::vector<std::uint8_t>>()>;

// Saves the contents as a document file: written beside the target, flushed, given the old file's
// permissions, optionally backed up, and renamed into place, all in the folder as opened once with
// another user's links on the way refused. A failure leaves the target as it was.
// `contents.thumbnail` is replaced by what the source gives.
std::expected<void, SystemError> write_document_package(const std::filesystem::path& target,
                                                        PackageContents& contents,
                                                        const ThumbnailSource& thumbnail_source, bool backup);

// "{stem}.bak.{extension}" beside the target, or "{stem}.bak" for a name without an extension.
std::filesystem::path backup_path(const std::filesystem::path& target);

// Flushes a file or folder to the storage device; a path that cannot be opened is skipped.
void sync_path(const std::filesystem::path& path);

// Whole seconds since 1970, 0 when the clock reads earlier.
std::uint64_t seconds_now();

}  // namespace doc

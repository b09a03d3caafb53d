#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string_view>

#include "doc/file_sync.hpp"
#include "doc/project_file_error.hpp"

namespace doc {

// Replaces one file so that a crash leaves its old or its new content: a private temporary sibling
// "." + 6 random characters + ".tmp" is written, flushed, given the old file's permission bits and
// renamed over the target, then the folder is flushed. A symbolic link at the target is replaced
// itself, never written through. A failure leaves the target untouched and no temporary file.
std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::span<const std::uint8_t> bytes);
std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::string_view bytes);

// Creates a folder and its missing ancestors, each private to the user (0700). Fails when something
// that is not a folder, a symbolic link included, stands at the path itself.
std::expected<void, SystemError> create_private_folders(const std::filesystem::path& folder);

}  // namespace doc

#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "base/io_error.hpp"

namespace shell {

// Replaces `name` in `folder` (created when missing) through a new hidden sibling, flushed to disk
// before the rename, so a reader sees the old content or the new, never a part. The folder is opened
// without following another user's link and the rename made in it, so a link or pipe left at the name
// is replaced. The file is the user's alone (0600).
std::expected<void, base::IoError> write_state_file(const std::filesystem::path& folder,
                                                    std::string_view name, std::string_view content);

}  // namespace shell

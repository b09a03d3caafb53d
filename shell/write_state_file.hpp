#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "base/io_error.hpp"

namespace shell {

// Replaces `name` in `folder` (created when missing) through the sibling "{name}.tmp", flushed to
// disk before the rename, so a reader sees the old content or the new, never a part. The file is
// the user's alone (0600).
std::expected<void, base::IoError> write_state_file(const std::filesystem::path& folder,
                                                    std::string_view name, std::string_view content);

}  // namespace shell

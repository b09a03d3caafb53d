#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace quirel_app::editor {

// Replaces the target so that a failure leaves either its old or its new bytes: a ".??????.tmp"
// sibling is written, flushed, given the old file's permission bits and renamed over the target, and
// the folder flushed. A link's final target is the file replaced; the link stays. A link another user
// made, as the file or as a folder on the way, is refused. Returns the path as given, or the failure's
// text.
std::expected<std::filesystem::path, std::string> replace_file_safely(const std::filesystem::path& target,
                                                                      std::string_view bytes);

}  // namespace quirel_app::editor

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quirel_app::editor {

// The text before the last "." of the final name (the whole name when it has no "." or only a
// leading one); empty for a path without a final name. Invalid bytes become U+FFFD.
std::string path_stem(const std::filesystem::path& path);

// The path whose extension lowercases (full Unicode lowercasing) to `extension`: kept as it stands
// when it already does, else the extension is replaced, or appended to a name without one.
std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension);

}  // namespace quirel_app::editor

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace doc {

// The path's last component as text (invalid bytes replaced), where trailing slashes and "." pieces do
// not count; none when that is empty, "." or "..".
std::optional<std::string> path_file_name(const std::filesystem::path& path);

// The path's file name as text, or "Untitled" in the interface language when it has none.
std::string document_title(const std::filesystem::path& path);

}  // namespace doc

#pragma once

#include <filesystem>
#include <string>

namespace doc {

// The path's file name as text, or "Untitled" in the interface language when it has none.
std::string document_title(const std::filesystem::path& path);

}  // namespace doc

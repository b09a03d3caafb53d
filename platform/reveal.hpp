#pragma once

#include <filesystem>
#include <string>

namespace platform {

// "file://" and the path with every byte but the unreserved ones and "/" percent-encoded.
std::string file_uri(const std::filesystem::path& path);

// Shows the file selected in the desktop's file manager (`ShowItems` of FileManager1 on the
// session bus); without one, the containing folder is handed to `open_external`.
void reveal_in_file_manager(const std::filesystem::path& path);

}  // namespace platform

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quirel_app::editor::library {

// Numbered names run up to this.
inline constexpr unsigned kMostLibraryNumber = 9999;

// "Library" in the data folder; none without a data folder.
std::optional<std::filesystem::path> library_folder();

// A title as a file name: at most 80 characters, letters and digits of any script, blanks and "()-._"
// kept, everything else "_", trimmed and without leading dots; "Item" when nothing is left.
std::string clean_library_name(std::string_view title);

// The path for a new item file from the title: the cleaned name, else the name with " 2", " 3" … that no
// file has yet. None when every number up to 9999 is taken. Creates nothing.
std::optional<std::filesystem::path> safe_file_name(const std::filesystem::path& folder,
                                                    std::string_view title);

// Writes the bytes as a new item file of the folder named from the title and gives its path; never
// replaces a file, even one made meanwhile. None when it could not be written.
std::optional<std::filesystem::path> write_new_library_file(const std::filesystem::path& folder,
                                                            std::string_view title, std::string_view bytes);

}  // namespace quirel_app::editor::library

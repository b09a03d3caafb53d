#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace layout::model {

inline constexpr std::string_view kLibraryExtension = "qrlb";
inline constexpr std::string_view kLibraryFormat = "quirel-library";
inline constexpr std::size_t kMaxLibraryFiles = 2000;
inline constexpr std::uint64_t kMaxLibraryFileSize = 134217728;
inline constexpr std::size_t kMaxLibraryNameChars = 200;

struct LibraryEntry {
    std::string name;  // at most kMaxLibraryNameChars characters
    std::filesystem::path path;
    friend bool operator==(const LibraryEntry&, const LibraryEntry&) = default;
};

// A walk over a library folder, reading only the format and name of each item file.
class LibraryListing {
  public:
    // None when the folder cannot be opened, for example because it does not exist yet.
    static std::optional<LibraryListing> open(const std::filesystem::path& folder);

    // The next library item, or none when the folder is done or kMaxLibraryFiles item files were looked at.
    std::optional<LibraryEntry> next();

  private:
    explicit LibraryListing(std::filesystem::directory_iterator it) : it_(std::move(it)) {}
    std::filesystem::directory_iterator it_;
    std::size_t looks_left_ = kMaxLibraryFiles;
};

inline std::optional<LibraryEntry> list_library_items(LibraryListing& state) {
    return state.next();
}

// The name of an item file's head: an object with a text "format" equal to kLibraryFormat and a text "name",
// other keys ignored; none for anything else.
std::optional<std::string> library_item_name(std::string_view json);

// The entries sorted by the lower-case form of their names and, for equal ones, in the order given.
std::vector<LibraryEntry> sorted_by_name(std::vector<LibraryEntry> entries);

// Every item of the folder (the data folder's library folder, which the caller knows), sorted by name
// and, for equal ones, in folder order. Empty when the folder cannot be opened.
std::vector<LibraryEntry> list_library_folder(const std::filesystem::path& folder);

}  // namespace layout::model

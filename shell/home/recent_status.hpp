#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "gui/scene.hpp"
#include "shell/app_content.hpp"

namespace shell::home::view {

// A modification time: whole seconds since the Unix epoch and 0 to 999,999,999 nanoseconds.
struct FileTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

// What the last finished check found at a recent path.
struct RecentFileStatus {
    enum class Kind : std::uint8_t { Unchecked, Missing, Present };
    Kind kind = Kind::Unchecked;
    std::optional<FileTime> modified;  // Present only, when it could be read
    friend bool operator==(const RecentFileStatus&, const RecentFileStatus&) = default;
};

struct StatusEntry {
    RecentFileStatus status;
    bool loading = false;  // a check runs
    bool again = false;    // another was asked for meanwhile
};

// A recent document's picture, for the modification time it was loaded for.
struct ThumbnailEntry {
    enum class State : std::uint8_t { Pending, Loaded, Missing };
    std::optional<FileTime> stamp;
    State state = State::Pending;
    std::shared_ptr<const gui::Image> picture;  // Loaded only
};

// The key of a path in the caches: repeated and trailing separators and "." make no other key.
std::filesystem::path path_key(const std::filesystem::path& path);

struct PathKeyHash {
    std::size_t operator()(const std::filesystem::path& key) const {
        return std::filesystem::hash_value(key);
    }
};

template <typename V>
using PathMap = std::unordered_map<std::filesystem::path, V, PathKeyHash>;

// The stat of the path, following links: not found is Missing, any other failure Present without
// a time. Runs off the UI thread.
RecentFileStatus read_modified_time(const std::filesystem::path& path);

// The decoded "thumbnail.png" of the document at the path, or none. Runs off the UI thread.
std::shared_ptr<const gui::Image> load_thumbnail(const std::filesystem::path& path, ThumbnailReader reader);

}  // namespace shell::home::view

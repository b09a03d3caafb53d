#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/io_error.hpp"
#include "shell/state_file_error.hpp"

namespace shell {

// The recent list never holds more documents than this, whatever the preference says.
inline constexpr std::size_t max_recent_files = 20;

// Puts `path` (canonical where it can be resolved) first, drops entries equal to it as paths and
// keeps at most min(limit, 20) entries.
void remember_recent(std::vector<std::filesystem::path>& list, const std::filesystem::path& path,
                     std::uint64_t limit);

class RecentFilesError {
  public:
    struct NoParentDirectory {};
    struct InvalidUtf8 {};

    RecentFilesError(NoParentDirectory e) : error_(e) {}         // NOLINT: one of three forms
    RecentFilesError(InvalidUtf8 e) : error_(e) {}               // NOLINT
    RecentFilesError(base::IoError e) : error_(std::move(e)) {}  // NOLINT

    // "no parent directory", "path contains invalid UTF-8 characters", or the system's error.
    std::string to_string() const;

  private:
    std::variant<NoParentDirectory, InvalidUtf8, base::IoError> error_;
};

// {"paths": [...]} as pretty JSON; a path that is not UTF-8 refuses the whole list.
std::expected<std::string, RecentFilesError> recent_files_json(
    const std::vector<std::filesystem::path>& paths);

// Writes "recent.json" into `folder`, creating it when missing.
std::expected<void, RecentFilesError> save_recent_files(const std::vector<std::filesystem::path>& paths,
                                                        const std::filesystem::path& folder);

// The stored paths of "recent.json", in file order: an object whose "paths" holds strings, or an
// array holding that one list.
std::expected<std::vector<std::string>, StateFileError> read_recent_json(std::string_view text);

}  // namespace shell

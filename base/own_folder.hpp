#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Text of the refusal when a link on the way was made by neither the user nor root.
inline constexpr std::string_view foreign_link_text = "the file is a link another user made";

// Why a walk stopped: the system's error number (EPERM for another user's link) and its text.
struct WalkFailure {
    int error = 0;
    std::string text;
};

// An open folder descriptor, closed with the object.
class FolderHandle {
  public:
    FolderHandle() = default;
    explicit FolderHandle(int fd) : fd_(fd) {}
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

// A folder reached with every link on the way checked: `fd` is the folder itself, so what is written
// relative to it lands there even if the path is swapped meanwhile.
struct OwnFolder {
    FolderHandle fd;
    std::filesystem::path path;  // absolute, links replaced by what they point to
};

// The absolute path with every link on the way, folders' and the file's own, replaced by what it
// points to; each such link must have been made by the user or root, since in a folder others share a
// link of theirs could lead anywhere in the user's files. Names past the last one that exists are
// kept as given.
std::expected<std::filesystem::path, WalkFailure> resolve_own_links(const std::filesystem::path& path);

// Opens an existing folder a name at a time, never following a link but by the rule above, so that a
// link swapped in after a check is not followed.
std::expected<OwnFolder, WalkFailure> open_own_folder(const std::filesystem::path& folder);

}  // namespace base

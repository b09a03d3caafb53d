#include "ai_bridge/private_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ai_bridge {

namespace fs = std::filesystem;

std::expected<void, SettingsError> make_private_folders(const fs::path& folder) {
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) == 0) break;
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;  // made meanwhile: checked like any other
            return std::unexpected(SettingsError::io(base::IoError::from_errno("create folder", *it)));
        }
        // The umask may only take bits away, and what it leaves need not be 0700.
        if (::chmod(it->c_str(), 0700) != 0) {
            return std::unexpected(SettingsError::io(base::IoError::from_errno("set the mode of", *it)));
        }
    }
    return {};
}

namespace {

// The first folder from `at` up to the root that another user could change.
std::optional<fs::path> first_open_folder(fs::path at) {
    const uid_t self = ::geteuid();
    for (;;) {
        struct stat status {};
        if (::stat(at.c_str(), &status) == 0) {
            const bool owner_ok = status.st_uid == self || status.st_uid == 0;
            const bool writable_by_others = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
            // A sticky folder (such as /tmp) lets nobody rename or remove what is ours in it.
            if (!owner_ok || (writable_by_others && (status.st_mode & S_ISVTX) == 0)) return at;
        }
        if (at == at.parent_path() || at.empty()) return std::nullopt;
        at = at.parent_path();
    }
}

}  // namespace

std::optional<fs::path> folder_others_can_change(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    // The folders as named come first: a link in one of them is only as safe as the folder holding it.
    if (auto open = first_open_folder(ec ? folder : absolute.lexically_normal())) return open;
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return first_open_folder(ec ? folder : resolved);
}

std::optional<fs::path> program_others_can_change(const fs::path& program) {
    // The folder of a link as named, then the program where it leads and the folders above that.
    if (auto open = folder_others_can_change(program.parent_path())) return open;
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(program, ec), ec);
    if (ec) return std::nullopt;
    if (auto open = folder_others_can_change(resolved.parent_path())) return open;
    struct stat status {};
    if (::stat(resolved.c_str(), &status) != 0) return std::nullopt;
    const bool owner_ok = status.st_uid == ::geteuid() || status.st_uid == 0;
    if (!owner_ok || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return resolved;
    return std::nullopt;
}

std::expected<void, SettingsError> prepare_private_folder(const fs::path& folder) {
    if (auto made = make_private_folders(folder); !made) return made;
    if (auto open = folder_others_can_change(folder))
        return std::unexpected(SettingsError::unsafe_folder(*open));
    return {};
}

}  // namespace ai_bridge

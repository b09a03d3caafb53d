#include "doc/durable_replace.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "base/sibling_replace.hpp"
#include "doc/file_sync.hpp"
#include "doc/package_writer.hpp"

namespace doc {

std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::string_view bytes) {
    const std::filesystem::path folder = folder_of(target);
    struct stat info {};
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return std::unexpected(last_system_error("cannot look at", target));
    if (exists && S_ISDIR(info.st_mode))
        return std::unexpected(SystemError::from_errno(EISDIR, "the target is a folder"));
    if (exists && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
        return std::unexpected(SystemError::from_errno(EACCES, "the file is read-only"));
    // A link is replaced by a private file rather than lending its target's bits.
    const mode_t mode = exists && S_ISREG(info.st_mode) ? (info.st_mode & 07777) : 0600;

    base::SiblingWrite how;
    how.folder = folder;
    how.name = [](int) { return temporary_sibling_name(); };
    how.attempts = 17;
    how.create_mode = 0600;
    how.final_mode = mode;
    auto replaced = base::replace_through_sibling(target, bytes, how);
    if (replaced) return {};
    static constexpr const char* doing[] = {"cannot create", "cannot create",  "cannot write",
                                            "cannot write",  "cannot flush",   "cannot set permissions of",
                                            "cannot close",  "cannot replace", "cannot flush"};
    const base::SiblingFailure& failure = replaced.error();
    errno = failure.error;
    return std::unexpected(
        last_system_error(doing[static_cast<int>(failure.step)],
                          failure.step == base::SiblingStep::rename ? target : failure.path));
}

std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::span<const std::uint8_t> bytes) {
    return replace_file_durably(target,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::expected<void, SystemError> create_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (part.empty() || partial == partial.root_path()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return std::unexpected(last_system_error("cannot create folder", partial));
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected(last_system_error("cannot look at", folder));
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return std::unexpected(last_system_error("cannot create folder", folder));
    }
    return {};
}

}  // namespace doc

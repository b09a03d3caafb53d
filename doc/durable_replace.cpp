#include "doc/durable_replace.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "base/file_io.hpp"
#include "base/sibling_replace.hpp"
#include "doc/file_sync.hpp"
#include "doc/package_writer.hpp"

namespace doc {
namespace {

const char* doing(base::SiblingStep step) {
    switch (step) {
        case base::SiblingStep::create:
        case base::SiblingStep::names_taken:
            return "cannot create";
        case base::SiblingStep::write:
            return "cannot write";
        case base::SiblingStep::flush:
        case base::SiblingStep::folder_flush:
            return "cannot flush";
        case base::SiblingStep::permissions:
            return "cannot set permissions of";
        case base::SiblingStep::close:
            return "cannot close";
        case base::SiblingStep::rename:
            return "cannot replace";
    }
    return "cannot write";
}

}  // namespace

std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::string_view bytes) {
    auto folder = open_own_folder(base::folder_of(target));
    if (!folder) return std::unexpected(std::move(folder.error()));
    const std::string name = target.filename().string();
    struct stat info {};
    const bool exists = ::fstatat(folder->fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return std::unexpected(last_system_error("cannot look at", target));
    if (exists && S_ISDIR(info.st_mode))
        return std::unexpected(SystemError::from_errno(EISDIR, "the target is a folder"));
    if (exists && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
        return std::unexpected(SystemError::from_errno(EACCES, "the file is read-only"));
    // A link is replaced by a private file rather than lending its target's bits.
    const mode_t mode = exists && S_ISREG(info.st_mode) ? (info.st_mode & 07777) : 0600;

    base::SiblingWrite how;
    how.folder = folder->path;
    how.folder_fd = folder->fd.get();
    how.name = [](int) { return base::temporary_sibling_name(); };
    how.attempts = 17;
    how.create_mode = 0600;
    how.final_mode = mode;
    auto replaced = base::replace_through_sibling(target, bytes, how);
    if (replaced) return {};
    const base::SiblingFailure& failure = replaced.error();
    return std::unexpected(system_error(doing(failure.step),
                                        failure.step == base::SiblingStep::rename ? target : failure.path,
                                        failure.error));
}

std::expected<void, SystemError> replace_file_durably(const std::filesystem::path& target,
                                                      std::span<const std::uint8_t> bytes) {
    return replace_file_durably(target,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::expected<void, SystemError> create_private_folders(const std::filesystem::path& folder) {
    auto made = base::create_private_folders(folder, base::FinalLink::refuse);
    if (made) return {};
    return std::unexpected(
        system_error("cannot create folder", made.error().path, made.error().code.value()));
}

}  // namespace doc

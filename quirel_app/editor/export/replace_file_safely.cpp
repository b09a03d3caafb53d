#include "quirel_app/editor/export/replace_file_safely.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/file_io.hpp"
#include "base/own_folder.hpp"
#include "base/sibling_replace.hpp"
#include "doc/file_sync.hpp"

namespace quirel_app::editor {

namespace {

constexpr int name_attempts = 65536;

std::unexpected<std::string> system_text(int error) {
    return std::unexpected(std::string(std::strerror(error)));
}

}  // namespace

std::expected<std::filesystem::path, std::string> replace_file_safely(const std::filesystem::path& target,
                                                                      std::string_view bytes) {
    const auto resolved = base::resolve_own_links(target);
    if (!resolved) return std::unexpected(resolved.error().text);
    const std::filesystem::path& replaced = *resolved;
    // A link to nowhere is refused rather than made into a new file.
    struct stat own {};
    struct stat reached {};
    if (::lstat(target.c_str(), &own) == 0 && S_ISLNK(own.st_mode) &&
        ::lstat(replaced.c_str(), &reached) != 0)
        return system_text(errno);

    const auto folder = base::open_own_folder(base::folder_of(replaced));
    if (!folder) return std::unexpected(folder.error().text);
    const std::string name = replaced.filename().string();
    std::optional<unsigned> bits;
    struct stat followed {};
    if (::fstatat(folder->fd.get(), name.c_str(), &followed, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(followed.st_mode)) return std::unexpected(std::string("the target is a folder"));
        // Only an earlier file keeps its bits: a pipe's or a device's were chosen by whoever put it there.
        if (S_ISREG(followed.st_mode) && (followed.st_mode & 0222) == 0)
            return std::unexpected(std::string("the file is read-only"));
        if (S_ISREG(followed.st_mode)) bits = followed.st_mode & 07777;
    }

    base::SiblingWrite how;
    how.folder = folder->path;
    how.folder_fd = folder->fd.get();
    how.name = [](int) { return base::temporary_sibling_name(); };
    how.attempts = name_attempts;
    how.final_mode = bits;
    auto written = base::replace_through_sibling(replaced, bytes, how);
    if (written) return target;
    if (written.error().step == base::SiblingStep::names_taken)
        return std::unexpected(std::string("too many temporary files exist"));
    return system_text(written.error().error);
}

}  // namespace quirel_app::editor

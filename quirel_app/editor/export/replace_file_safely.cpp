#include "quirel_app/editor/export/replace_file_safely.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "base/file_io.hpp"
#include "base/sibling_replace.hpp"
#include "base/try.hpp"
#include "doc/file_sync.hpp"

namespace quirel_app::editor {

namespace {

constexpr int name_attempts = 65536;
// As many as the system follows before it gives up with ELOOP.
constexpr int most_link_hops = 40;

std::unexpected<std::string> system_text(int error) {
    return std::unexpected(std::string(std::strerror(error)));
}

// The absolute path of the file a link finally points to, every link on the way made by the user or
// root: in a folder others share, a link of theirs could lead to any file of the user's.
std::expected<std::filesystem::path, std::string> resolved_link(const std::filesystem::path& link) {
    std::filesystem::path at = link;
    for (int hop = 0; hop < most_link_hops; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) return system_text(errno);
        if (!S_ISLNK(info.st_mode)) break;
        if (info.st_uid != ::getuid() && info.st_uid != 0)
            return std::unexpected(std::string("the file is a link another user made"));
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return system_text(error.value());
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(at.c_str(), nullptr), &::free);
    if (!resolved) return system_text(errno);
    return std::filesystem::path(resolved.get());
}

}  // namespace

std::expected<std::filesystem::path, std::string> replace_file_safely(const std::filesystem::path& target,
                                                                      std::string_view bytes) {
    std::filesystem::path replaced = target;
    struct stat own {};
    if (::lstat(target.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        BASE_TRY_INTO(resolved, resolved_link(target));
        replaced = std::move(*resolved);
    }

    std::optional<unsigned> bits;
    struct stat followed {};
    if (::stat(replaced.c_str(), &followed) == 0) {
        if (S_ISDIR(followed.st_mode)) return std::unexpected(std::string("the target is a folder"));
        if ((followed.st_mode & 0222) == 0) return std::unexpected(std::string("the file is read-only"));
        bits = followed.st_mode & 07777;
    }

    base::SiblingWrite how;
    how.folder = base::folder_of(replaced);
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

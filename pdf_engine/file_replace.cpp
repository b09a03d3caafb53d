#include "pdf_engine/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/file_io.hpp"
#include "base/own_folder.hpp"
#include "base/sibling_replace.hpp"

namespace pdf_engine {

namespace {

constexpr int max_name_attempts = 65536;

PdfError write_failed(const std::string& text, const std::filesystem::path& path) {
    return PdfError::WriteFailed{text + " at path \"" + path.string() + "\""};
}

}  // namespace

std::expected<void, PdfError> write_file_replacing(const std::filesystem::path& target,
                                                   std::string_view bytes) {
    // Written in the folder checked, whatever takes its path meanwhile.
    auto opened = base::open_own_folder(base::folder_of(target));
    if (!opened) return std::unexpected(write_failed(opened.error().text, base::folder_of(target)));
    const std::filesystem::path& folder = opened->path;
    const std::string name = target.filename().string();

    // Only an earlier file keeps its bits. A link's file, a pipe's or a device's bits were chosen by
    // whoever put it at the name, in a folder others share writable by all perhaps; the rename
    // replaces it like a missing file.
    struct stat target_stat {};
    const bool target_exists =
        ::fstatat(opened->fd.get(), name.c_str(), &target_stat, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(target_stat.st_mode);
    if (target_exists && (target_stat.st_mode & 0222) == 0) return std::unexpected(PdfError::ReadOnly{});

    base::SiblingWrite how;
    how.folder = folder;
    how.folder_fd = opened->fd.get();
    how.name = [](int) { return base::temporary_sibling_name(); };
    how.attempts = max_name_attempts;
    how.no_follow = false;
    if (target_exists) how.final_mode = target_stat.st_mode & 07777;
    auto replaced = base::replace_through_sibling(target, bytes, how);
    if (replaced) return {};
    const base::SiblingFailure& failure = replaced.error();
    switch (failure.step) {
        case base::SiblingStep::names_taken:
            return std::unexpected(write_failed("too many temporary files exist", folder));
        default:
            return std::unexpected(write_failed(std::strerror(failure.error), failure.path));
    }
}

}  // namespace pdf_engine

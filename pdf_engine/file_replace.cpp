#include "pdf_engine/file_replace.hpp"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/file_io.hpp"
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
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat target_stat {};
    const bool target_exists = ::stat(target.c_str(), &target_stat) == 0;
    if (target_exists && (target_stat.st_mode & 0222) == 0) return std::unexpected(PdfError::ReadOnly{});

    if (folder.is_relative()) {
        std::error_code ec;
        const auto current = std::filesystem::current_path(ec);
        if (ec) return std::unexpected(PdfError::WriteFailed{ec.message()});
        folder = current / folder;
    }

    base::SiblingWrite how;
    how.folder = folder;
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

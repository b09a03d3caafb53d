#include "pdf_engine/file_replace.hpp"

#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>

#include "base/sibling_replace.hpp"

namespace pdf_engine {

namespace {

constexpr std::string_view name_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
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

    std::mt19937_64 random{std::random_device{}()};
    base::SiblingWrite how;
    how.folder = folder;
    how.name = [&](int attempt) {
        if (attempt == 3) random.seed(std::random_device{}());
        std::string name = ".";
        std::uniform_int_distribution<std::size_t> pick(0, name_alphabet.size() - 1);
        for (int i = 0; i < 6; ++i) name.push_back(name_alphabet[pick(random)]);
        return name + ".tmp";
    };
    how.attempts = max_name_attempts;
    how.no_follow = false;
    if (target_exists) how.final_mode = target_stat.st_mode & 07777;
    auto replaced = base::replace_through_sibling(target, bytes, how);
    if (replaced) return {};
    const base::SiblingFailure& failure = replaced.error();
    switch (failure.step) {
        case base::SiblingStep::names_taken:
            return std::unexpected(write_failed("too many temporary files exist", folder));
        case base::SiblingStep::short_write:
            return std::unexpected(write_failed("failed to write whole buffer", failure.path));
        default:
            return std::unexpected(write_failed(std::strerror(failure.error), failure.path));
    }
}

}  // namespace pdf_engine

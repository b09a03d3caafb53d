#include "pdf_engine/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "base/durable_file.hpp"

namespace pdf_engine {

namespace {

constexpr std::string_view name_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int max_name_attempts = 65536;

std::string system_text(int error) {
    return std::strerror(error);
}

PdfError write_failed(const std::string& text, const std::filesystem::path& path) {
    return PdfError::WriteFailed{text + " at path \"" + path.string() + "\""};
}

// Removes and closes the temporary file on every early return.
struct TempFile {
    int fd = -1;
    std::filesystem::path path;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) {
            if (!keep) ::unlink(path.c_str());
            ::close(fd);
        }
    }
};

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

    TempFile temp;
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0;; ++attempt) {
        if (attempt == max_name_attempts) {
            return std::unexpected(write_failed("too many temporary files exist", folder));
        }
        if (attempt == 3) random.seed(std::random_device{}());
        std::string name = ".";
        std::uniform_int_distribution<std::size_t> pick(0, name_alphabet.size() - 1);
        for (int i = 0; i < 6; ++i) name.push_back(name_alphabet[pick(random)]);
        name += ".tmp";
        const std::filesystem::path candidate = folder / name;
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.fd = fd;
            temp.path = candidate;
            break;
        }
        if (errno == EEXIST || errno == EADDRINUSE) continue;
        return std::unexpected(write_failed(system_text(errno), candidate));
    }

    std::size_t written = 0;
    while (written < bytes.size()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size() - written, 2147483647);
        const ssize_t n = ::write(temp.fd, bytes.data() + written, piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(write_failed(system_text(errno), temp.path));
        if (n == 0) return std::unexpected(write_failed("failed to write whole buffer", temp.path));
        written += static_cast<std::size_t>(n);
    }
    while (::fsync(temp.fd) != 0) {
        if (errno != EINTR) return std::unexpected(write_failed(system_text(errno), temp.path));
    }
    if (target_exists && ::fchmod(temp.fd, target_stat.st_mode & 07777) != 0) {
        return std::unexpected(write_failed(system_text(errno), temp.path));
    }
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        return std::unexpected(write_failed(system_text(errno), temp.path));
    }
    temp.keep = true;
    // The rename is only durable once the folder's entries are on the device too.
    (void)base::sync_directory(folder);
    return {};
}

}  // namespace pdf_engine

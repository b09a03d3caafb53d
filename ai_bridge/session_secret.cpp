#include "ai_bridge/session_secret.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

#include "base/try.hpp"

namespace ai_bridge {

namespace {

std::expected<void, BridgeError> fill_random(std::span<std::uint8_t> bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(BridgeError::from_errno("get random bytes"));
        }
        got += static_cast<std::size_t>(n);
    }
    return {};
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::expected<std::string, BridgeError> make_session_secret(const std::filesystem::path& path) {
    std::array<std::uint8_t, session_secret_length / 2> bytes{};
    BASE_TRY(fill_random(bytes));
    static constexpr char digits[] = "0123456789abcdef";
    std::string secret;
    secret.reserve(session_secret_length);
    for (std::uint8_t byte : bytes) {
        secret.push_back(digits[byte >> 4]);
        secret.push_back(digits[byte & 15]);
    }
    // A file left by an earlier run may be wider or a link: replace it, never write through it.
    ::unlink(path.c_str());
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (file.fd < 0) return std::unexpected(BridgeError::from_errno("write the secret file"));
    std::size_t written = 0;
    while (written < secret.size()) {
        const ssize_t n = ::write(file.fd, secret.data() + written, secret.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            auto error = BridgeError::from_errno("write the secret file");
            ::unlink(path.c_str());
            return std::unexpected(error);
        }
        written += static_cast<std::size_t>(n);
    }
    return secret;
}

std::expected<std::string, BridgeError> read_session_secret(const std::filesystem::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) return std::unexpected(BridgeError::from_errno("read the secret file"));
    char buffer[session_secret_length + 1];
    std::size_t got = 0;
    while (got < sizeof buffer) {
        const ssize_t n = ::read(file.fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(BridgeError::from_errno("read the secret file"));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != session_secret_length) {
        return std::unexpected(
            BridgeError::system("read the secret file", std::make_error_code(std::errc::invalid_argument)));
    }
    return std::string(buffer, got);
}

bool secrets_match(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace ai_bridge

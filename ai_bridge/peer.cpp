#include "ai_bridge/peer.hpp"

#include <fmt/format.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ai_bridge {

namespace fs = std::filesystem;

std::optional<fs::path> process_executable(pid_t pid) {
    std::error_code ec;
    const fs::path link = pid == 0 ? fs::path("/proc/self/exe") : fs::path(fmt::format("/proc/{}/exe", pid));
    fs::path target = fs::read_symlink(link, ec);
    if (ec) return std::nullopt;
    fs::path canonical = fs::canonical(target, ec);
    return ec ? target : canonical;
}

std::expected<ExpectedPeer, BridgeError> expected_peer(const std::optional<std::string>&) {
    auto executable = process_executable(0);
    if (!executable) {
        return std::unexpected(BridgeError::system(
            "find this program's executable", std::make_error_code(std::errc::no_such_file_or_directory)));
    }
    return ExpectedPeer{std::move(*executable), ::geteuid()};
}

std::optional<PeerCredentials> peer_credentials(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        return std::nullopt;
    }
    return PeerCredentials{credentials.pid, credentials.uid};
}

std::optional<std::string> check_peer(int fd, const ExpectedPeer& expected) {
    auto credentials = peer_credentials(fd);
    if (!credentials) return "the peer's credentials could not be read";
    if (credentials->uid != expected.uid)
        return fmt::format("the peer runs as another user ({})", credentials->uid);
    if (credentials->pid <= 0) return "the peer's process is unknown";
    auto executable = process_executable(credentials->pid);
    if (!executable) return "the peer's program could not be found";
    if (*executable != expected.executable)
        return fmt::format("the peer is another program ({})", executable->string());
    return std::nullopt;
}

}  // namespace ai_bridge

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "ai_bridge/bridge_server.hpp"
#include "ai_bridge/session_secret.hpp"
#include "base/own_folder.hpp"
#include "base/try.hpp"
#include "platform/data_dir.hpp"

namespace ai_bridge {

namespace fs = std::filesystem;

namespace {

constexpr int listen_backlog = 16;

// The folder is opened once and everything after goes through that descriptor: a link at its name
// is followed only when the user or root made it, and the folder narrowed is the one the socket
// goes in.
std::expected<base::FolderHandle, BridgeError> open_private_folder(const fs::path& folder) {
    // Every folder made on the way is 0700 from the start, so the socket is never reachable by
    // others, not even for a moment.
    if (auto made = platform::create_private_folders(folder); !made) {
        return std::unexpected(
            BridgeError::system("create the folder " + folder.string(), made.error().code));
    }
    auto opened = base::open_own_folder(folder);
    if (!opened) {
        return std::unexpected(
            BridgeError::system("open the folder " + folder.string(),
                                std::error_code(opened.error().error, std::generic_category())));
    }
    // The walk holds the folder as a path; its mode is changed through a descriptor of its own.
    base::FolderHandle opened_folder(::openat(opened->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (opened_folder.get() < 0 || ::fstat(opened_folder.get(), &info) != 0)
        return std::unexpected(BridgeError::from_errno("open the folder " + folder.string()));
    // Another user's folder, reached through a link of ours, is theirs to look into.
    if (info.st_uid != ::geteuid()) {
        return std::unexpected(BridgeError::system("open the folder " + folder.string(),
                                                   std::make_error_code(std::errc::operation_not_permitted)));
    }
    if (::fchmod(opened_folder.get(), 0700) != 0) {
        return std::unexpected(BridgeError::from_errno("set the mode of " + folder.string()));
    }
    return opened_folder;
}

std::expected<sockaddr_un, BridgeError> socket_address(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof address.sun_path) return std::unexpected(BridgeError::path_too_long());
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool something_answers(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool answered = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return answered;
}

}  // namespace

std::expected<int, BridgeError> listen_on_bridge_socket(const BridgePaths& paths) {
    BASE_TRY_INTO(folder, open_private_folder(paths.folder));
    BASE_TRY_INTO(address, socket_address(paths.socket));
    if (something_answers(*address)) return std::unexpected(BridgeError::address_in_use());
    const std::string name = paths.socket.filename().native();
    // Bound through the open folder, so the socket is made in the folder just checked.
    BASE_TRY_INTO(bound_at, socket_address(fmt::format("/proc/self/fd/{}/{}", folder->get(), name)));
    ::unlinkat(folder->get(), name.c_str(), 0);  // a stale socket of a copy that crashed
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(BridgeError::from_errno("create the socket"));
    const auto fail = [&](const char* what, bool bound) {
        auto error = BridgeError::from_errno(what);
        ::close(fd);
        if (bound) ::unlinkat(folder->get(), name.c_str(), 0);
        return std::unexpected(error);
    };
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*bound_at), sizeof *bound_at) != 0) {
        return fail("bind the socket", false);
    }
    // A short queue: a connection waits behind at most this many others, however fast another
    // program connects; those beyond it wait in connect.
    if (::listen(fd, listen_backlog) != 0) return fail("listen on the socket", true);
    if (::fchmodat(folder->get(), name.c_str(), 0600, 0) != 0)
        return fail("set the mode of the socket", true);
    return fd;
}

std::expected<std::shared_ptr<BridgeServer>, BridgeError> start_bridge_server(
    const BridgePaths& paths, AppIdentity identity, ExpectedPeer expected,
    std::vector<std::string> known_tools, base::mpsc::Sender<BridgeEvent> events, BridgeLimits limits) {
    BASE_TRY_INTO(listener, listen_on_bridge_socket(paths));
    auto secret = make_session_secret(paths.secret);
    if (!secret) {
        ::unlink(paths.socket.c_str());
        ::close(*listener);
        return std::unexpected(secret.error());
    }
    auto server = std::make_shared<BridgeServer>(*listener, paths, std::move(identity), std::move(*secret),
                                                 std::move(expected), std::move(known_tools),
                                                 std::move(events), limits);
    if (server->wake_fd < 0) {
        auto error = BridgeError::from_errno("create the wake-up descriptor");
        stop_bridge_server(*server);
        return std::unexpected(error);
    }
    if (auto spawned = spawn_accept_thread(server); !spawned) {
        stop_bridge_server(*server);
        return std::unexpected(spawned.error());
    }
    return server;
}

}  // namespace ai_bridge

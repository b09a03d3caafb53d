#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_io.hpp"
#include "platform/private_folder.hpp"
#include "platform/product_constants.hpp"

namespace platform {
namespace {

// A list of paths is small; anything larger is not from a launch of ours.
constexpr std::uint32_t max_message_bytes = 1 << 20;
constexpr char handed_over_reply = 'k';

std::unexpected<InstanceError> io_error(int error_number = errno) {
    return std::unexpected(InstanceError{InstanceError::Kind::Io, error_number});
}

bool fill_address(const std::filesystem::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// A home folder shared by several hosts (NFS) shares the data folder, but a socket only reaches
// the host that bound it: each host meets its own launches under its own name.
std::string host_socket_name() {
    char host[256] = {};
    if (::gethostname(host, sizeof(host) - 1) != 0) return "instance.sock";
    std::string name = "instance-";
    for (const char* c = host; *c != 0 && name.size() < 9 + 64; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                           *c == '-' || *c == '.';
        name += plain ? *c : '_';
    }
    return name + ".sock";
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool peer_is_us(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == ::getuid();
}

bool read_all(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void set_timeouts(int fd) {
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

std::string encode(std::span<const std::string> paths) {
    std::string body;
    for (const auto& path : paths) {
        body += path;
        body.push_back('\0');
    }
    const auto size = static_cast<std::uint32_t>(body.size());
    std::string message(4, '\0');
    for (int i = 0; i < 4; ++i)
        message[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xff);
    return message + body;
}

enum class Connect { HandedOver, NobodyThere, Failed };

Connect hand_over(const sockaddr_un& address, std::span<const std::string> paths, InstanceError& error) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = {InstanceError::Kind::Io, errno};
        return Connect::Failed;
    }
    Connect result = Connect::Failed;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        result = (errno == ECONNREFUSED || errno == ENOENT) ? Connect::NobodyThere : Connect::Failed;
        error = {InstanceError::Kind::Io, errno};
    } else if (!peer_is_us(fd)) {
        error = {InstanceError::Kind::WrongOwner, 0};
    } else {
        set_timeouts(fd);
        const std::string message = encode(paths);
        char reply = 0;
        if (base::send_all(fd, message) && read_all(fd, &reply, 1) && reply == handed_over_reply) {
            result = Connect::HandedOver;
        } else {
            error = {InstanceError::Kind::Io, errno};
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

std::string InstanceError::to_string() const {
    switch (kind) {
        case Kind::NoFolder:
            return "there is no private folder for the instance socket";
        case Kind::WrongOwner:
            return "the instance socket belongs to another user";
        case Kind::Io:
            break;
    }
    return std::string("the instance socket failed: ") + std::strerror(error_number);
}

std::expected<std::filesystem::path, InstanceError> instance_socket_path() {
    // Without a runtime folder (su, containers, some ssh sessions) launches still meet, in the data
    // folder: otherwise two instances would edit one file, and the last save would win.
    auto folder = private_runtime_or_data_folder(bundle_id, "run");
    if (!folder)
        return std::unexpected(InstanceError{InstanceError::Kind::NoFolder, folder.error().error_number});
    return *folder / (runtime_dir() ? std::string("instance.sock") : host_socket_name());
}

std::vector<std::string> existing_regular_files(std::span<const std::string> paths,
                                                const std::filesystem::path& cwd) {
    std::vector<std::string> kept;
    for (const auto& text : paths) {
        if (text.empty()) continue;
        std::filesystem::path path(text);
        if (path.is_relative()) path = cwd / path;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) kept.push_back(path.lexically_normal().string());
    }
    return kept;
}

std::expected<InstanceClaim, InstanceError> claim_single_instance(
    const std::filesystem::path& socket_path, std::span<const std::string> paths,
    base::mpsc::Sender<std::vector<std::string>> opened_paths) {
    sockaddr_un address{};
    if (!fill_address(socket_path, address)) return io_error(ENAMETOOLONG);
    for (int attempt = 0; attempt < 2; ++attempt) {
        InstanceError error;
        switch (hand_over(address, paths, error)) {
            case Connect::HandedOver:
                return InstanceClaim(HandedOver{});
            case Connect::Failed:
                return std::unexpected(error);
            case Connect::NobodyThere:
                break;
        }
        // Nobody listens: whatever socket is there was left behind. Only a socket is removed.
        struct stat info {};
        if (::lstat(socket_path.c_str(), &info) == 0) {
            if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) {
                return std::unexpected(InstanceError{InstanceError::Kind::WrongOwner, 0});
            }
            ::unlink(socket_path.c_str());
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return io_error();
        const mode_t old_mask = ::umask(077);
        const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        const int bind_error = errno;
        ::umask(old_mask);
        if (bound == 0 && ::listen(fd, 16) == 0) {
            return InstanceClaim(std::make_unique<InstanceServer>(fd, socket_path, std::move(opened_paths)));
        }
        ::close(fd);
        // Another launch bound it first: hand over to that one.
        if (bind_error != EADDRINUSE) return io_error(bind_error);
    }
    return io_error(EADDRINUSE);
}

InstanceServer::InstanceServer(int listen_fd, std::filesystem::path socket_path,
                               base::mpsc::Sender<std::vector<std::string>> opened_paths)
    : listen_fd_(listen_fd), socket_path_(std::move(socket_path)) {
    bound_ = ::lstat(socket_path_.c_str(), &bound_file_) == 0;
    if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) stop_pipe_[0] = stop_pipe_[1] = -1;
    thread_ = std::thread([this, sender = std::move(opened_paths)]() mutable { serve(std::move(sender)); });
}

InstanceServer::~InstanceServer() {
    if (stop_pipe_[1] >= 0) {
        const char byte = 0;
        (void)!::write(stop_pipe_[1], &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
    // A launch that found this socket unreachable may have put its own in its place: that one stays.
    struct stat now {};
    if (bound_ && ::lstat(socket_path_.c_str(), &now) == 0 && same_file(now, bound_file_))
        ::unlink(socket_path_.c_str());
    ::close(listen_fd_);
    for (int fd : stop_pipe_) {
        if (fd >= 0) ::close(fd);
    }
}

void InstanceServer::serve(base::mpsc::Sender<std::vector<std::string>> opened_paths) {
    for (;;) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        const int ready = ::poll(fds, stop_pipe_[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN) != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        take_one(fd, opened_paths);
        ::close(fd);
    }
}

void InstanceServer::take_one(int fd, base::mpsc::Sender<std::vector<std::string>>& opened_paths) {
    if (!peer_is_us(fd)) return;
    set_timeouts(fd);
    unsigned char header[4];
    if (!read_all(fd, reinterpret_cast<char*>(header), 4)) return;
    const std::uint32_t size =
        header[0] | (header[1] << 8) | (header[2] << 16) | (std::uint32_t{header[3]} << 24);
    if (size > max_message_bytes) return;
    std::string body(size, '\0');
    if (!read_all(fd, body.data(), size)) return;
    std::vector<std::string> paths;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\0') continue;
        paths.push_back(body.substr(start, i - start));
        start = i + 1;
    }
    // The sender made them absolute; a relative one here means nothing in this process's folder.
    std::erase_if(paths, [](const std::string& p) { return p.empty() || p[0] != '/'; });
    paths = existing_regular_files(paths, "/");
    (void)opened_paths.try_send(std::move(paths));
    (void)base::send_all(fd, std::string_view(&handed_over_reply, 1));
}

}  // namespace platform

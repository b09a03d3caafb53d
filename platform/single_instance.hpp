#pragma once

#include <sys/stat.h>

#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "base/channel.hpp"

namespace platform {

struct InstanceError {
    enum class Kind { NoFolder, Io, WrongOwner };
    Kind kind = Kind::Io;
    int error_number = 0;
    std::string to_string() const;
};

// The running instance's end of the socket: later launches hand their paths through it, and each
// list arrives on the channel. Stops listening and removes the socket when destroyed.
class InstanceServer {
  public:
    InstanceServer(int listen_fd, std::filesystem::path socket_path,
                   base::mpsc::Sender<std::vector<std::string>> opened_paths);
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

  private:
    void serve(base::mpsc::Sender<std::vector<std::string>> opened_paths);
    void take_one(int fd, base::mpsc::Sender<std::vector<std::string>>& opened_paths);

    int listen_fd_;
    int stop_pipe_[2] = {-1, -1};
    std::filesystem::path socket_path_;
    struct stat bound_file_ {};
    bool bound_ = false;
    std::thread thread_;
};

// Another instance was running and took the paths.
struct HandedOver {};

using InstanceClaim = std::variant<std::unique_ptr<InstanceServer>, HandedOver>;

// "$XDG_RUNTIME_DIR/org.folvane.Folvane/instance.sock", else "run/instance-{host}.sock" in the data
// folder, its folder made private; an error when neither can be had.
std::expected<std::filesystem::path, InstanceError> instance_socket_path();

// Becomes the running instance at `socket_path`, or hands `paths` to the one already there. A socket
// left by an instance that died is taken over.
std::expected<InstanceClaim, InstanceError> claim_single_instance(
    const std::filesystem::path& socket_path, std::span<const std::string> paths,
    base::mpsc::Sender<std::vector<std::string>> opened_paths);

// The paths made absolute against `cwd`, keeping only existing regular files (links followed).
std::vector<std::string> existing_regular_files(std::span<const std::string> paths,
                                                const std::filesystem::path& cwd);

}  // namespace platform

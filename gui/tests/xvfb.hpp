#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace gui::testing {

// A process started with an argument list, never a shell. Its output goes to /dev/null: a server
// left behind by a crashed test must not hold the test runner's output pipe open.
inline std::optional<pid_t> spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    return pid;
}

// Whether the child has ended (reaping it); its exit status through `status`.
inline bool has_exited(pid_t pid, int* status = nullptr) {
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) != pid) return false;
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

// An X server of our own on a free display, for tests and benchmarks of real windows; DISPLAY
// points at it while it lives.
class Xvfb {
  public:
    explicit Xvfb(std::string screen = "1024x768x24") {
        int fds[2];
        if (::pipe(fds) != 0) return;
        auto pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                          "tcp", "-noreset"});
        ::close(fds[1]);
        if (!pid) {
            ::close(fds[0]);
            return;
        }
        pid_ = *pid;
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        while (::poll(&wait, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty()) return;
        if (const char* old = std::getenv("DISPLAY")) old_display_ = old;
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        // A server of our own has no session bus beside it; without an address libdbus would try
        // to launch one.
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/folvane-test-bus", 1);
            set_bus_ = true;
        }
    }
    ~Xvfb() {
        if (set_bus_) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int ignored = 0;
            ::waitpid(pid_, &ignored, 0);
        }
        if (old_display_) {
            ::setenv("DISPLAY", old_display_->c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::optional<std::string> old_display_;
    bool set_bus_ = false;
};

}  // namespace gui::testing

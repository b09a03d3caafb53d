#include "platform/termination_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "base/fatal.hpp"

namespace platform {
namespace {

// The pipe the handler writes to; the handler may touch nothing else.
std::atomic<int> signal_write_fd{-1};
int signal_read_fd = -1;

void on_termination_signal(int signal_number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal_number);
    const int fd = signal_write_fd.load();
    if (fd >= 0) (void)!::write(fd, &byte, 1);
    errno = saved;
}

void set_handler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> on_signal)
    : on_signal_(std::move(on_signal)) {
    if (signal_write_fd.load() >= 0) base::fatal("only one termination signal watcher runs at a time");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) base::fatal("the termination signal pipe could not be made");
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    signal_read_fd = fds[0];
    signal_write_fd.store(fds[1]);
    set_handler(on_termination_signal);
    thread_ = std::thread([this, read_fd = fds[0]] {
        for (;;) {
            unsigned char byte = 0;
            const ssize_t n = ::read(read_fd, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            // A zero byte is the destructor's word to stop.
            if (n <= 0 || byte == 0) return;
            on_signal_(byte);
        }
    });
}

TerminationSignals::~TerminationSignals() {
    set_handler(SIG_DFL);
    const int write_fd = signal_write_fd.exchange(-1);
    const unsigned char stop = 0;
    (void)!::write(write_fd, &stop, 1);
    thread_.join();
    ::close(write_fd);
    ::close(signal_read_fd);
    signal_read_fd = -1;
}

}  // namespace platform

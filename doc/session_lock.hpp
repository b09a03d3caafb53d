#pragma once

#include <filesystem>
#include <optional>
#include <utility>

namespace doc {

// An open "session.lock" holding the exclusive advisory lock on it; closing the file releases it,
// and so does the end of the process, a crash included.
class SessionLock {
  public:
    // Opens or creates the file (private to the user) and takes the lock without waiting; none when
    // the file cannot be had or another process holds the lock.
    static std::optional<SessionLock> take(const std::filesystem::path& file);

    SessionLock(SessionLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SessionLock& operator=(SessionLock&& other) noexcept;
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;
    ~SessionLock();

  private:
    explicit SessionLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace doc

#include "ai_bridge/line_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ai_bridge {

namespace {

constexpr std::size_t chunk = 64 * 1024;

}  // namespace

LineReader::LineReader(int fd, std::size_t max_line) : fd_(fd), max_line_(max_line) {
    // Room for the longest line and one more read, taken once: growing by doubling would hold
    // twice the limit at the end.
    pending_.reserve(max_line_ + chunk);
}

std::expected<std::string, LineEnd> LineReader::next() {
    while (true) {
        if (const void* found = std::memchr(pending_.data() + scanned_, '\n', pending_.size() - scanned_)) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - pending_.data());
            const bool skipped = skipping_;
            const bool too_long = !skipped && end > max_line_;
            std::string line = skipped || too_long ? std::string() : pending_.substr(0, end);
            pending_.erase(0, end + 1);
            scanned_ = 0;
            skipping_ = false;
            if (too_long) return std::unexpected(LineEnd::too_long);
            if (!skipped) return line;
            continue;
        }
        scanned_ = pending_.size();
        if (skipping_) {
            pending_.clear();
            scanned_ = 0;
        } else if (pending_.size() > max_line_) {
            pending_.clear();
            scanned_ = 0;
            skipping_ = true;
            return std::unexpected(LineEnd::too_long);
        }
        if (ended_) {
            if (pending_.empty()) return std::unexpected(LineEnd::ended);
            std::string last = std::move(pending_);
            pending_.clear();
            scanned_ = 0;
            return last;
        }
        const std::size_t old_size = pending_.size();
        pending_.resize(old_size + chunk);
        const ssize_t got = ::read(fd_, pending_.data() + old_size, chunk);
        pending_.resize(old_size + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got == 0 || (got < 0 && errno != EINTR)) ended_ = true;
    }
}

}  // namespace ai_bridge

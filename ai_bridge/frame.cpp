#include "ai_bridge/frame.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "base/fatal.hpp"
#include "base/try.hpp"

namespace ai_bridge {

std::string encode_frame(std::string_view message) {
    if (message.size() > std::numeric_limits<std::uint32_t>::max()) {
        base::fatal("a frame's message fits its 32-bit length");
    }
    const auto n = static_cast<std::uint32_t>(message.size());
    std::string frame;
    frame.reserve(frame_header_size + message.size());
    frame.push_back(static_cast<char>(n >> 24));
    frame.push_back(static_cast<char>(n >> 16));
    frame.push_back(static_cast<char>(n >> 8));
    frame.push_back(static_cast<char>(n));
    frame.append(message);
    return frame;
}

namespace {

std::uint32_t read_length(std::string_view header) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

std::expected<std::optional<std::string>, FrameTooLarge> FrameDecoder::next() {
    const std::string_view pending = std::string_view(buffer_).substr(consumed_);
    if (pending.size() < frame_header_size) return std::nullopt;
    const std::uint32_t length = read_length(pending);
    if (length > max_length_) return std::unexpected(FrameTooLarge{length, max_length_});
    if (pending.size() - frame_header_size < length) return std::nullopt;
    std::string message(pending.substr(frame_header_size, length));
    consumed_ += frame_header_size + length;
    // Drop what was consumed once it outweighs what is left, so the buffer does not grow forever.
    if (consumed_ >= buffer_.size() / 2) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    return message;
}

std::size_t FrameDecoder::wanted(std::size_t cap) const {
    const std::size_t pending = buffer_.size() - consumed_;
    if (pending < frame_header_size) return frame_header_size - pending;
    const std::size_t length = read_length(std::string_view(buffer_).substr(consumed_));
    const std::size_t needed = frame_header_size + std::min(length, max_length_);
    return std::clamp<std::size_t>(needed - std::min(needed, pending), 1, cap);
}

namespace {

// Whether bytes (or the end) can be read before the deadline.
std::expected<bool, FrameReadError> wait_readable(int fd, FrameReader::Deadline deadline) {
    while (true) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return std::unexpected(FrameReadError{FrameReadStatus::io, errno});
    }
}

}  // namespace

std::expected<std::string, FrameReadError> FrameReader::read(std::optional<Deadline> deadline) {
    constexpr std::size_t chunk = 64 * 1024;
    char buffer[chunk];
    while (true) {
        auto next = decoder_.next();
        if (!next) return std::unexpected(FrameReadError{FrameReadStatus::too_large});
        if (*next) return std::move(**next);
        if (deadline) {
            BASE_TRY_INTO(readable, wait_readable(fd_, *deadline));
            if (!*readable) return std::unexpected(FrameReadError{FrameReadStatus::timed_out});
        }
        // Reading no further than the frame keeps the bytes of later frames in the socket.
        const ssize_t got = ::recv(fd_, buffer, decoder_.wanted(chunk), 0);
        if (got == 0) return std::unexpected(FrameReadError{FrameReadStatus::closed});
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(FrameReadError{FrameReadStatus::io, errno});
        }
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

bool write_frame(int fd, std::string_view message) {
    const std::string frame = encode_frame(message);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace ai_bridge

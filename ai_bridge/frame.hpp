#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ai_bridge {

// A frame is a 4-byte big-endian length followed by that many bytes of UTF-8 JSON.
inline constexpr std::size_t frame_header_size = 4;
// What the application accepts from a peer; replies may be larger (pictures).
inline constexpr std::size_t max_incoming_frame = 4 * 1024 * 1024;
inline constexpr std::size_t max_reply_frame = 64 * 1024 * 1024;
// Before admission only a hello may come, and a hello is small: a stranger costs no more than this.
inline constexpr std::size_t max_hello_frame = 4096;

std::string encode_frame(std::string_view message);

struct FrameTooLarge {
    std::uint64_t length;
    std::size_t limit;
};

// Cuts a byte stream into messages. A length above the limit is reported before its body is
// buffered, so a peer cannot make the reader hold more than the limit.
class FrameDecoder {
  public:
    explicit FrameDecoder(std::size_t max_length) : max_length_(max_length) {}

    void feed(std::string_view bytes) { buffer_.append(bytes); }
    void set_max_length(std::size_t max_length) { max_length_ = max_length; }
    // The next whole message; nothing while more bytes are needed.
    std::expected<std::optional<std::string>, FrameTooLarge> next();
    // Bytes the decoder would take before it has the next message, at most `cap`.
    std::size_t wanted(std::size_t cap) const;
    bool empty() const { return buffer_.size() == consumed_; }

  private:
    std::size_t max_length_;
    std::string buffer_;
    std::size_t consumed_ = 0;
};

enum class FrameReadStatus { closed, too_large, io, timed_out };

struct FrameReadError {
    FrameReadStatus status;
    int error = 0;  // errno for io
};

// Blocking frame reading and writing on a stream socket.
class FrameReader {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    FrameReader(int fd, std::size_t max_length) : fd_(fd), decoder_(max_length) {}
    // With a deadline, a frame that has not come whole by then is `timed_out`.
    std::expected<std::string, FrameReadError> read(std::optional<Deadline> deadline = std::nullopt);
    void set_max_length(std::size_t max_length) { decoder_.set_max_length(max_length); }

  private:
    int fd_;
    FrameDecoder decoder_;
};

// False when the peer is gone; never raises SIGPIPE.
bool write_frame(int fd, std::string_view message);

}  // namespace ai_bridge

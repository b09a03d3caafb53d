#pragma once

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

enum class FrameReadStatus { closed, too_large, io };

struct FrameReadError {
    FrameReadStatus status;
    int error = 0;  // errno for io
};

// Blocking frame reading and writing on a stream socket.
class FrameReader {
  public:
    FrameReader(int fd, std::size_t max_length) : fd_(fd), decoder_(max_length) {}
    std::expected<std::string, FrameReadError> read();

  private:
    int fd_;
    FrameDecoder decoder_;
};

// False when the peer is gone; never raises SIGPIPE.
bool write_frame(int fd, std::string_view message);

}  // namespace ai_bridge

#pragma once

#include <cstddef>
#include <expected>
#include <string>

namespace ai_bridge {

enum class LineEnd { too_long, ended };

// Reads lines ended by a line feed from a file descriptor, none longer than a limit. A longer line
// is reported at once and then passed over to its end without being held, so it costs no more
// memory than the limit.
class LineReader {
  public:
    LineReader(int fd, std::size_t max_line);

    // The next line without its line feed; a last line without one counts too.
    std::expected<std::string, LineEnd> next();

  private:
    int fd_;
    std::size_t max_line_;
    std::string pending_;      // read, not yet handed out
    std::size_t scanned_ = 0;  // bytes of `pending_` known to hold no line feed
    bool skipping_ = false;    // inside a line already reported too long
    bool ended_ = false;
};

}  // namespace ai_bridge

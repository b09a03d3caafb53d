#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "base/json_value.hpp"

namespace base::json {

// Appends into a string through a raw cursor, growing it geometrically, so small writes cost a
// bounds check and a copy rather than a call each. The string holds unwritten bytes past the cursor
// until the sink is finished or destroyed.
class Sink {
  public:
    explicit Sink(std::string& out) : out_(out), length_(out.size()) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() { finish(); }

    // Room for `n` more bytes at the cursor.
    char* reserve(std::size_t n) {
        if (length_ + n > out_.size()) [[unlikely]]
            grow(n);
        return out_.data() + length_;
    }
    void commit(std::size_t n) { length_ += n; }
    void put(char c) {
        *reserve(1) = c;
        ++length_;
    }
    void put(std::string_view s) {
        std::memcpy(reserve(s.size()), s.data(), s.size());
        length_ += s.size();
    }

    std::size_t size() const { return length_; }
    // Drops what was written after the first `n` bytes.
    void truncate(std::size_t n) { length_ = std::min(length_, n); }
    // Cuts the string to what was written.
    void finish() { out_.resize(length_); }

  private:
    // Grows without filling: every byte up to length_ is written before it is read.
    void grow(std::size_t n) {
        const std::size_t size = std::max(out_.size() * 2, length_ + n + 256);
        out_.resize_and_overwrite(size, [](char*, std::size_t count) { return count; });
    }

    std::string& out_;
    std::size_t length_;
};

// The writers of json_write.hpp over a sink, for writers that put many values in a row.
void put_compact(Sink& sink, const Value& value);
void put_float(Sink& sink, double value);
void put_string(Sink& sink, std::string_view text);

}  // namespace base::json

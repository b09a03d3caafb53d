#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid(std::string_view bytes);

// Length of the longest valid prefix.
std::size_t valid_prefix_length(std::string_view bytes);

// Decodes the code point at `pos` and advances past it; an ill-formed sequence yields U+FFFD and
// advances past the maximal subpart, as the Unicode standard recommends.
char32_t next(std::string_view bytes, std::size_t& pos);

// The bytes as UTF-8 with every ill-formed sequence replaced by U+FFFD.
std::string sanitize(std::string_view bytes);

// Appends the encoding of `cp` (surrogates and values past U+10FFFF become U+FFFD).
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);

// Number of code points, counting each ill-formed sequence as one.
std::size_t count_code_points(std::string_view bytes);

// Iterates code points: for (char32_t cp : base::utf8::CodePoints(text)).
class CodePoints {
  public:
    explicit CodePoints(std::string_view bytes) : bytes_(bytes) {}

    class Iterator {
      public:
        Iterator(std::string_view bytes, std::size_t pos) : bytes_(bytes), pos_(pos), next_(pos) { load(); }
        char32_t operator*() const { return current_; }
        // Byte offset of the current code point.
        std::size_t offset() const { return pos_; }
        Iterator& operator++() {
            pos_ = next_;
            load();
            return *this;
        }
        bool operator==(const Iterator& other) const { return pos_ == other.pos_; }

      private:
        void load() {
            if (pos_ < bytes_.size()) {
                next_ = pos_;
                current_ = next(bytes_, next_);
            }
        }
        std::string_view bytes_;
        std::size_t pos_;
        std::size_t next_;
        char32_t current_ = 0;
    };

    Iterator begin() const { return Iterator(bytes_, 0); }
    Iterator end() const { return Iterator(bytes_, bytes_.size()); }

  private:
    std::string_view bytes_;
};

}  // namespace base::utf8

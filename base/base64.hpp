#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base::base64 {

struct DecodeError {
    enum class Kind { InvalidCharacter, InvalidLength, InvalidPadding, NonZeroTrailingBits };
    Kind kind;
    std::size_t offset = 0;  // byte offset of the offending character, where there is one

    std::string to_string() const;
    bool operator==(const DecodeError&) const = default;
};

// Standard alphabet with "=" padding.
std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);

// Accepts only the canonical form: no white space, padding exactly where it belongs and zero
// unused bits in the last character, so every byte string has one text.
std::expected<std::vector<std::uint8_t>, DecodeError> decode(std::string_view text);

}  // namespace base::base64

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "layout/model/text_props.hpp"

namespace text_engine {

// The code point at `offset` and its byte length; a malformed sequence reads as U+FFFD of one byte.
struct DecodedChar {
    char32_t ch = 0;
    std::uint32_t length = 1;
};
DecodedChar decode_utf8(std::string_view text, std::size_t offset);

// The offset of the next character boundary at or after `offset` (past continuation bytes).
std::size_t next_char_boundary(std::string_view text, std::size_t offset);

// Extended grapheme cluster boundaries, from 0 to the text length.
std::vector<std::size_t> grapheme_boundaries(std::string_view text);

struct BidiLevels {
    std::vector<std::uint8_t> levels;  // one per byte
    std::uint8_t base_level = 0;
};
// Embedding levels by the bidirectional algorithm (line rules not applied).
BidiLevels bidi_levels(std::string_view text, layout::model::Direction direction);

// ISO 15924 tag as four bytes in reading order (big-endian): "Latn", "Zyyy", ...
std::uint32_t script_tag_of(char32_t ch);
constexpr std::uint32_t kScriptCommon = 0x5A797979;     // Zyyy
constexpr std::uint32_t kScriptInherited = 0x5A696E68;  // Zinh
constexpr std::uint32_t kScriptUnknown = 0x5A7A7A7A;    // Zzzz
constexpr std::uint32_t kScriptLatin = 0x4C61746E;      // Latn
constexpr std::uint32_t kScriptHan = 0x48616E69;        // Hani
inline bool is_weak_script(std::uint32_t s) {
    return s == kScriptCommon || s == kScriptInherited || s == kScriptUnknown;
}

// Whether the cluster is shown as emoji (by its first character, keycaps, VS16 and ZWJ sequences).
bool is_emoji_cluster(std::string_view cluster);

// Characters that never cause fallback: spaces, controls, joiners and the like.
bool is_invisible_for_fallback(char32_t ch);

bool is_lowercase_letter(char32_t ch);
bool is_letter(char32_t ch);

}  // namespace text_engine

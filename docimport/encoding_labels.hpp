#pragma once

#include <optional>
#include <string_view>

namespace docimport {

// How an encoding is decoded: most through an ICU converter, a few by our own code.
enum class DecoderKind { Utf8, Utf16Le, Utf16Be, Replacement, UserDefined, Latin10, Icu };

struct TextEncoding {
    std::string_view name;  // the encoding's canonical name ("windows-1250", "Shift_JIS")
    DecoderKind kind;
    std::string_view converter;  // ICU converter name, for DecoderKind::Icu

    bool is_utf16() const { return kind == DecoderKind::Utf16Le || kind == DecoderKind::Utf16Be; }
    bool operator==(const TextEncoding& other) const { return name == other.name; }
};

// The encoding a web label names ("latin2", "cp1251", "sjis"), ASCII case and surrounding
// white space ignored; none for an unknown label.
std::optional<TextEncoding> encoding_for_label(std::string_view label);

// The encodings decoded without a table.
TextEncoding utf8_encoding();
TextEncoding windows_1252_encoding();

}  // namespace docimport

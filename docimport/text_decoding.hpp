#pragma once

#include <string>
#include <string_view>

#include "docimport/encoding_labels.hpp"

namespace docimport {

// The bytes of a text file as UTF-8: byte-order marks, UTF-16 without a mark, valid UTF-8, and
// otherwise the detector's guess. Never fails; malformed input becomes U+FFFD.
std::string decode_text_bytes(std::string_view bytes);

// The text with each CR LF pair as a lone LF; other CRs stay.
std::string without_cr_lf(std::string_view text);

// The bytes decoded from the given encoding, every malformed sequence becoming U+FFFD.
std::string decode_with_encoding(std::string_view bytes, const TextEncoding& encoding);

// Whether the encoding decodes with its own converter here (and not through the Latin fallback
// that a converter missing from the ICU data leads to).
bool has_converter(const TextEncoding& encoding);

// The detector's guess for bytes that are not UTF-8, or windows-1252 when it has none, so
// that any byte string decodes.
TextEncoding detect_legacy_encoding(std::string_view bytes);

}  // namespace docimport

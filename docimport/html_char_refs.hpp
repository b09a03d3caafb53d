#pragma once

#include <string>
#include <string_view>

namespace docimport {

// The text with its character references ("&amp;", "&#x41;", "&copy") replaced; the ";" is
// optional and unknown references stay as written.
std::string decode_char_refs(std::string_view text);

}  // namespace docimport

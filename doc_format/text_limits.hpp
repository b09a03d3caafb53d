#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace doc_format {

// The first `count` characters of a text, or all of it when it is shorter. An ill-formed byte sequence
// counts as one character and is kept as it is.
std::string truncate_chars(std::string_view text, std::size_t count);

}  // namespace doc_format

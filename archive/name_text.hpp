#pragma once

#include <string>
#include <string_view>

namespace archive {

// The bytes read as code page 437, the ZIP format's encoding for names without the UTF-8 flag.
std::string cp437_to_utf8(std::string_view bytes);

// An entry name as text: the bytes themselves when they are valid UTF-8, else their code page 437 reading.
std::string entry_name_text(std::string_view raw);

}  // namespace archive

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ai_bridge::toml_layout {

// A table header line of a TOML text: "[a.b]" or "[[a.b]]".
struct Header {
    std::size_t begin;  // start of its line
    std::size_t end;    // past its line break
    std::vector<std::string> key;
    bool array;
};

// The table headers of a text that already parses as TOML, in order. Lines inside multi-line
// strings and arrays are never taken for headers.
std::vector<Header> find_headers(std::string_view text);

// Where the content of the table that starts at `headers[index]` ends: before the comment and
// blank lines that lead up to the next header (those belong to it).
std::size_t section_end(std::string_view text, const std::vector<Header>& headers, std::size_t index);

// A key part written bare when it can be, else as a basic string.
std::string key_part(std::string_view part);
std::string basic_string(std::string_view text);

}  // namespace ai_bridge::toml_layout

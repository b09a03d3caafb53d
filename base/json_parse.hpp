#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"

namespace base::json {

// Arrays and objects may nest this deep, the outermost one counted.
inline constexpr std::size_t max_depth = 127;

// Line and column of a byte in a text, both counted from 1; the column counts bytes.
struct Position {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    friend bool operator==(const Position&, const Position&) = default;
};

Position position_at(std::string_view text, std::size_t offset);

class ParseError {
  public:
    enum class Code : std::uint8_t {
        eof_value,
        eof_string,
        eof_object,
        eof_list,
        expected_value,
        expected_colon,
        expected_comma_or_brace,
        expected_comma_or_bracket,
        key_must_be_string,
        trailing_comma,
        invalid_literal,
        invalid_escape,
        invalid_number,
        number_out_of_range,
        control_character,
        invalid_unicode,
        lone_surrogate,
        trailing_characters,
        recursion_limit,
    };

    Code code;
    Position position;

    // The sentence alone, such as "recursion limit exceeded".
    std::string_view message() const;
    // The sentence followed by " at line L column C".
    std::string to_string() const;
    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// A key that occurred twice in one object. The parse keeps the key's first position with its
// later value; readers of records straight from text refuse it.
struct DuplicateKey {
    std::string object_path;  // JSON pointer of the object holding it ("" for the root)
    std::string key;
    Position position;  // of the second occurrence's opening quote
};

struct Parsed {
    Value value;
    std::vector<DuplicateKey> duplicates;
};

// Parses one JSON value; only white space (space, tab, line feed, carriage return) may surround it.
std::expected<Parsed, ParseError> parse(std::string_view text);

// Appends "/" and `token` escaped as a JSON pointer's token ("~" as "~0", "/" as "~1").
void append_pointer_token(std::string& path, std::string_view token);

// Where the value at a JSON pointer ("/pages/0/size") ends in a text that parses: its last byte,
// such as the closing brace of an object that lacks a member, for placing a reader's error.
// With a repeated key, the pointer names the first occurrence.
std::optional<Position> locate(std::string_view text, std::string_view pointer);

}  // namespace base::json

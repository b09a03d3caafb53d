#include <fmt/format.h>

#include "base/json_parse.hpp"

namespace base::json {

using Code = ParseError::Code;

Position position_at(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    Position pos;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            line_start = i + 1;
        }
    }
    pos.column = static_cast<std::uint32_t>(offset - line_start + 1);
    return pos;
}

std::string_view ParseError::message() const {
    switch (code) {
        case Code::eof_value:
            return "EOF while parsing a value";
        case Code::eof_string:
            return "EOF while parsing a string";
        case Code::eof_object:
            return "EOF while parsing an object";
        case Code::eof_list:
            return "EOF while parsing a list";
        case Code::expected_value:
            return "expected value";
        case Code::expected_colon:
            return "expected `:`";
        case Code::expected_comma_or_brace:
            return "expected `,` or `}`";
        case Code::expected_comma_or_bracket:
            return "expected `,` or `]`";
        case Code::key_must_be_string:
            return "key must be a string";
        case Code::trailing_comma:
            return "trailing comma";
        case Code::invalid_literal:
            return "expected ident";
        case Code::invalid_escape:
            return "invalid escape";
        case Code::invalid_number:
            return "invalid number";
        case Code::number_out_of_range:
            return "number out of range";
        case Code::control_character:
            return "control character (\\u0000-\\u001F) found while parsing a string";
        case Code::invalid_unicode:
            return "invalid unicode code point";
        case Code::lone_surrogate:
            return "lone leading surrogate in hex escape";
        case Code::trailing_characters:
            return "trailing characters";
        case Code::recursion_limit:
            return "recursion limit exceeded";
    }
    return "invalid JSON";
}

std::string ParseError::to_string() const {
    return fmt::format("{} at line {} column {}", message(), position.line, position.column);
}

}  // namespace base::json

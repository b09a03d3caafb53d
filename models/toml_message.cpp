#include "models/toml_message.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace models {
namespace {

std::string_view line_of(std::string_view text, std::size_t line) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < line; ++n) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    std::string_view rest = text.substr(std::min(start, text.size()));
    rest = rest.substr(0, rest.find('\n'));
    if (rest.ends_with('\r')) rest.remove_suffix(1);
    return rest;
}

}  // namespace

std::string toml_message(std::string_view text, std::size_t line, std::size_t column,
                         std::string_view reason) {
    line = std::max<std::size_t>(line, 1);
    column = std::max<std::size_t>(column, 1);
    const std::string number = std::to_string(line);
    const std::string gutter(number.size(), ' ');
    return fmt::format("TOML parse error at line {}, column {}\n{} |\n{} | {}\n{} | {}^\n{}", line, column,
                       gutter, number, line_of(text, line), gutter, std::string(column - 1, ' '), reason);
}

}  // namespace models

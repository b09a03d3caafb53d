#include "ai_bridge/toml_layout.hpp"

#include <fmt/format.h>

#include <optional>

#include "base/utf8.hpp"

namespace ai_bridge::toml_layout {

namespace {

bool bare_key_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::size_t line_end(std::string_view text, std::size_t i) {
    const std::size_t newline = text.find('\n', i);
    return newline == std::string_view::npos ? text.size() : newline + 1;
}

std::size_t skip_spaces(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

// Past a string that starts at `i` with `quote`; escapes only in basic strings.
std::size_t skip_string(std::string_view text, std::size_t i, char quote) {
    const bool basic = quote == '"';
    const std::string_view triple = basic ? "\"\"\"" : "'''";
    if (text.substr(i, 3) == triple) {
        i += 3;
        while (i < text.size()) {
            if (basic && text[i] == '\\') {
                i += 2;
                continue;
            }
            if (text.substr(i, 3) == triple) {
                i += 3;
                // Up to two more quotes belong to the content.
                for (int extra = 0; extra < 2 && i < text.size() && text[i] == quote; ++extra) ++i;
                return i;
            }
            ++i;
        }
        return i;
    }
    ++i;
    while (i < text.size() && text[i] != quote && text[i] != '\n') {
        i += basic && text[i] == '\\' ? 2 : 1;
    }
    return i < text.size() ? i + 1 : i;
}

std::optional<std::uint32_t> hex_value(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// One key part of a header at `i`; moves `i` past it.
std::string read_key_part(std::string_view text, std::size_t& i) {
    std::string part;
    if (i < text.size() && text[i] == '\'') {
        const std::size_t close = text.find('\'', i + 1);
        part = std::string(text.substr(i + 1, close - i - 1));
        i = close + 1;
        return part;
    }
    if (i < text.size() && text[i] == '"') {
        ++i;
        while (i < text.size() && text[i] != '"') {
            if (text[i] != '\\' || i + 1 >= text.size()) {
                part.push_back(text[i++]);
                continue;
            }
            const char escape = text[i + 1];
            i += 2;
            switch (escape) {
                case 'b':
                    part.push_back('\b');
                    break;
                case 't':
                    part.push_back('\t');
                    break;
                case 'n':
                    part.push_back('\n');
                    break;
                case 'f':
                    part.push_back('\f');
                    break;
                case 'r':
                    part.push_back('\r');
                    break;
                case 'u':
                case 'U': {
                    const std::size_t n = escape == 'u' ? 4 : 8;
                    if (auto cp = hex_value(text.substr(i, n))) base::utf8::append(part, *cp);
                    i += n;
                    break;
                }
                default:
                    part.push_back(escape);
                    break;
            }
        }
        ++i;
        return part;
    }
    while (i < text.size() && bare_key_char(text[i])) part.push_back(text[i++]);
    return part;
}

Header read_header(std::string_view text, std::size_t line_begin, std::size_t i) {
    Header header{line_begin, line_end(text, i), {}, text.substr(i, 2) == "[["};
    i += header.array ? 2 : 1;
    while (true) {
        i = skip_spaces(text, i);
        header.key.push_back(read_key_part(text, i));
        i = skip_spaces(text, i);
        if (i >= text.size() || text[i] != '.') break;
        ++i;
    }
    return header;
}

bool blank_or_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

std::vector<Header> find_headers(std::string_view text) {
    std::vector<Header> headers;
    int depth = 0;  // brackets and braces open inside a value
    bool line_start = true;
    std::size_t i = 0;
    while (i < text.size()) {
        if (line_start) {
            const std::size_t begin = i;
            i = skip_spaces(text, i);
            line_start = false;
            if (depth == 0 && i < text.size() && text[i] == '[') {
                headers.push_back(read_header(text, begin, i));
                i = headers.back().end;
                line_start = true;
                continue;
            }
            continue;
        }
        const char c = text[i];
        if (c == '#') {
            i = line_end(text, i);
            line_start = true;
        } else if (c == '"' || c == '\'') {
            i = skip_string(text, i, c);
        } else {
            if (c == '[' || c == '{') ++depth;
            if ((c == ']' || c == '}') && depth > 0) --depth;
            if (c == '\n') line_start = true;
            ++i;
        }
    }
    return headers;
}

std::size_t section_end(std::string_view text, const std::vector<Header>& headers, std::size_t index) {
    const std::size_t limit = index + 1 < headers.size() ? headers[index + 1].begin : text.size();
    // The end of the last line that is neither blank nor a comment.
    std::size_t end = headers[index].end;
    for (std::size_t line = headers[index].end; line < limit;) {
        const std::size_t next = std::min(line_end(text, line), limit);
        if (!blank_or_comment(text.substr(line, next - line))) end = next;
        line = next;
    }
    return end;
}

std::string key_part(std::string_view part) {
    bool bare = !part.empty();
    for (char c : part) bare = bare && bare_key_char(c);
    return bare ? std::string(part) : basic_string(part);
}

std::string basic_string(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{:04X}", static_cast<unsigned>(c));
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace ai_bridge::toml_layout

#include "pdf_engine/objects.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace pdf_engine {

bool Array::operator==(const Array& other) const {
    return items == other.items;
}
bool Dict::operator==(const Dict& other) const {
    return span == other.span && entries == other.entries;
}

bool is_pdf_white(unsigned char c) {
    return c == 0x00 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

bool is_pdf_delimiter(unsigned char c) {
    switch (c) {
        case '%':
        case '(':
        case ')':
        case '/':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return is_pdf_white(c);
    }
}

namespace {

unsigned char byte_at(const Lexer& lexer, std::uint64_t at) {
    return static_cast<unsigned char>(lexer.data[at]);
}

// Skips blanks; false when a comment ran to the end of the data.
bool skip_blanks_reporting(Lexer& lexer) {
    const std::uint64_t n = lexer.data.size();
    while (lexer.pos < n) {
        const unsigned char c = byte_at(lexer, lexer.pos);
        if (is_pdf_white(c)) {
            ++lexer.pos;
        } else if (c == '%') {
            while (lexer.pos < n && byte_at(lexer, lexer.pos) != '\n' && byte_at(lexer, lexer.pos) != '\r') {
                ++lexer.pos;
            }
            if (lexer.pos >= n) return false;
        } else {
            break;
        }
    }
    return true;
}

bool all_digits(std::string_view token) {
    return !token.empty() &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only, with overflow detection.
std::optional<std::uint64_t> digits_value(std::string_view token) {
    if (!all_digits(token)) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : token) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::int64_t> signed_integer(std::string_view token) {
    if (token == "+" || token == "-" || token.empty()) return std::nullopt;
    bool negative = false;
    std::string_view digits = token;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const auto magnitude = digits_value(digits);
    if (!magnitude) return std::nullopt;
    constexpr std::uint64_t max_positive =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (*magnitude > max_positive + 1) return std::nullopt;
        return static_cast<std::int64_t>(0 - *magnitude);
    }
    if (*magnitude > max_positive) return std::nullopt;
    return static_cast<std::int64_t>(*magnitude);
}

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Optional sign, digits with an optional point, optional exponent; or inf, infinity, nan.
bool looks_like_real(std::string_view token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    const std::string_view body = token.substr(i);
    if (iequals(body, "inf") || iequals(body, "infinity") || iequals(body, "nan")) return true;
    std::size_t digits = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == token.size();
}

void skip_blanks(Lexer& lexer) {
    (void)skip_blanks_reporting(lexer);
}

std::string_view read_token(Lexer& lexer) {
    const std::uint64_t start = std::min<std::uint64_t>(lexer.pos, lexer.data.size());
    std::uint64_t end = start;
    while (end < lexer.data.size() && !is_pdf_delimiter(byte_at(lexer, end))) ++end;
    lexer.pos = end;
    return lexer.data.substr(start, end - start);
}

std::string_view next_token(Lexer& lexer) {
    skip_blanks(lexer);
    return read_token(lexer);
}

std::optional<std::uint64_t> read_unsigned(Lexer& lexer) {
    const std::string_view token = next_token(lexer);
    if (token.size() > 19) return std::nullopt;
    return digits_value(token);
}

namespace {

std::optional<Object> parse_literal_string(Lexer& lexer) {
    std::string out;
    int nesting = 1;
    const std::uint64_t n = lexer.data.size();
    while (true) {
        if (lexer.pos >= n) return std::nullopt;
        const unsigned char c = byte_at(lexer, lexer.pos++);
        if (c == '(') {
            ++nesting;
            out.push_back('(');
        } else if (c == ')') {
            if (--nesting == 0) return Str{std::move(out)};
            out.push_back(')');
        } else if (c == '\r') {
            if (lexer.pos < n && byte_at(lexer, lexer.pos) == '\n') ++lexer.pos;
            out.push_back('\n');
        } else if (c == '\\') {
            if (lexer.pos >= n) return std::nullopt;
            const unsigned char e = byte_at(lexer, lexer.pos++);
            switch (e) {
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case '\n':
                    break;
                case '\r':
                    if (lexer.pos < n && byte_at(lexer, lexer.pos) == '\n') ++lexer.pos;
                    break;
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned value = e - '0';
                        int count = 1;
                        while (count < 3 && lexer.pos < n && byte_at(lexer, lexer.pos) >= '0' &&
                               byte_at(lexer, lexer.pos) <= '7') {
                            value = value * 8 + (byte_at(lexer, lexer.pos++) - '0');
                            ++count;
                        }
                        out.push_back(static_cast<char>(value & 0xFF));
                    } else {
                        out.push_back(static_cast<char>(e));
                    }
            }
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

int nibble(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Object> parse_hex_string(Lexer& lexer) {
    std::string out;
    int pending = -1;
    while (true) {
        if (lexer.pos >= lexer.data.size()) return std::nullopt;
        const unsigned char c = byte_at(lexer, lexer.pos++);
        if (is_pdf_white(c)) continue;
        if (c == '>') break;
        const int value = nibble(c);
        if (value < 0) return std::nullopt;
        if (pending < 0) {
            pending = value;
        } else {
            out.push_back(static_cast<char>(pending * 16 + value));
            pending = -1;
        }
    }
    if (pending >= 0) out.push_back(static_cast<char>(pending * 16));
    return Str{std::move(out)};
}

std::optional<Object> parse_number(Lexer& lexer) {
    const std::uint64_t start = lexer.pos;
    const std::string_view token = read_token(lexer);
    if (!valid_utf8(token)) return std::nullopt;
    const auto integer = signed_integer(token);
    if (!integer) {
        if (looks_like_real(token)) return Other{};
        return std::nullopt;
    }
    if (*integer < 0 || *integer > 4294967295LL) return *integer;
    const std::uint64_t after_number = lexer.pos;
    (void)start;
    skip_blanks(lexer);
    const auto generation = digits_value(read_token(lexer));
    if (generation) {
        skip_blanks(lexer);
        const std::string_view keyword = read_token(lexer);
        if (keyword == "R" && *generation < 65536) {
            return Ref{static_cast<std::uint32_t>(*integer), static_cast<std::uint16_t>(*generation)};
        }
    }
    lexer.pos = after_number;
    return *integer;
}

}  // namespace

std::optional<Item> parse_object(Lexer& lexer, unsigned depth) {
    if (depth > 64) return std::nullopt;
    if (!skip_blanks_reporting(lexer) || lexer.at_end()) return std::nullopt;
    const std::uint64_t start = lexer.pos;
    const unsigned char first = byte_at(lexer, start);
    std::optional<Object> value;
    if (first == '(') {
        ++lexer.pos;
        value = parse_literal_string(lexer);
    } else if (first == '<') {
        if (start + 1 < lexer.data.size() && byte_at(lexer, start + 1) == '<') {
            lexer.pos += 2;
            Dict dict;
            while (true) {
                if (!skip_blanks_reporting(lexer)) return std::nullopt;
                if (lexer.pos + 1 < lexer.data.size() && byte_at(lexer, lexer.pos) == '>' &&
                    byte_at(lexer, lexer.pos + 1) == '>') {
                    lexer.pos += 2;
                    break;
                }
                if (lexer.at_end() || byte_at(lexer, lexer.pos) != '/') return std::nullopt;
                const std::uint64_t entry_start = lexer.pos;
                ++lexer.pos;
                std::string key(read_token(lexer));
                auto item = parse_object(lexer, depth + 1);
                if (!item) return std::nullopt;
                dict.entries.push_back(Entry{std::move(key), std::move(item->value),
                                             Span{entry_start, item->span.end}, item->span});
            }
            dict.span = Span{start, lexer.pos};
            value = std::move(dict);
        } else {
            ++lexer.pos;
            value = parse_hex_string(lexer);
        }
    } else if (first == '[') {
        ++lexer.pos;
        Array array;
        while (true) {
            if (!skip_blanks_reporting(lexer) || lexer.at_end()) return std::nullopt;
            if (byte_at(lexer, lexer.pos) == ']') {
                ++lexer.pos;
                break;
            }
            auto item = parse_object(lexer, depth + 1);
            if (!item) return std::nullopt;
            array.items.push_back(std::move(*item));
        }
        value = std::move(array);
    } else if (first == '/') {
        ++lexer.pos;
        value = Name{std::string(read_token(lexer))};
    } else if (first == '+' || first == '-' || first == '.' || (first >= '0' && first <= '9')) {
        value = parse_number(lexer);
    } else {
        if (read_token(lexer).empty()) return std::nullopt;
        value = Other{};
    }
    if (!value) return std::nullopt;
    return Item{std::move(*value), Span{start, lexer.pos}};
}

const Entry* dict_get(const std::vector<Entry>& entries, std::string_view key) {
    for (const Entry& entry : entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

namespace {

std::string quoted_bytes(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
    }
    return out + "\"";
}

std::string describe_span(const Span& span) {
    return fmt::format("Span {{ start: {}, end: {} }}", span.start, span.end);
}

}  // namespace

std::string describe(const Object& object) {
    struct Visitor {
        std::string operator()(const Ref& r) const {
            return fmt::format("Ref {{ number: {}, generation: {} }}", r.number, r.generation);
        }
        std::string operator()(std::int64_t v) const { return fmt::format("Int({})", v); }
        std::string operator()(const Name& n) const { return "Name(" + quoted_bytes(n.bytes) + ")"; }
        std::string operator()(const Str& s) const { return "Str(" + quoted_bytes(s.bytes) + ")"; }
        std::string operator()(const Array& a) const {
            std::string out = "Array([";
            for (std::size_t i = 0; i < a.items.size(); ++i) out += (i ? ", " : "") + describe(a.items[i]);
            return out + "])";
        }
        std::string operator()(const Dict& d) const { return "Dict(" + describe(d) + ")"; }
        std::string operator()(const Other&) const { return "Other"; }
    };
    return std::visit(Visitor{}, object);
}

std::string describe(const Item& item) {
    return "Item { value: " + describe(item.value) + ", span: " + describe_span(item.span) + " }";
}

std::string describe(const Entry& entry) {
    return "Entry { key: " + quoted_bytes(entry.key) + ", value: " + describe(entry.value) +
           ", span: " + describe_span(entry.span) + ", value_span: " + describe_span(entry.value_span) + " }";
}

std::string describe(const Dict& dict) {
    std::string out = "Dict { entries: [";
    for (std::size_t i = 0; i < dict.entries.size(); ++i) out += (i ? ", " : "") + describe(dict.entries[i]);
    return out + "], span: " + describe_span(dict.span) + " }";
}

}  // namespace pdf_engine

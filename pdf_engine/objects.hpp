#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pdf_engine {

// A byte range of the source: [start, end).
struct Span {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool operator==(const Span&) const = default;
};

struct Item;
struct Entry;

struct Ref {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    bool operator==(const Ref&) const = default;
};
// A name as written after the slash, escapes kept.
struct Name {
    std::string bytes;
    bool operator==(const Name&) const = default;
};
// A string's decoded contents.
struct Str {
    std::string bytes;
    bool operator==(const Str&) const = default;
};
struct Array {
    std::vector<Item> items;
    bool operator==(const Array& other) const;
};
struct Dict {
    std::vector<Entry> entries;
    Span span;
    bool operator==(const Dict& other) const;
};
// Reals, booleans, null and other keywords: recognised, but carrying no value.
struct Other {
    bool operator==(const Other&) const { return true; }
};

using Object = std::variant<Ref, std::int64_t, Name, Str, Array, Dict, Other>;

struct Item {
    Object value;
    Span span;
    bool operator==(const Item&) const = default;
};

struct Entry {
    std::string key;
    Object value;
    Span span;        // from the key's slash to the end of the value
    Span value_span;  // the value's own span
    bool operator==(const Entry&) const = default;
};

// The reading state over borrowed bytes.
struct Lexer {
    std::string_view data;
    std::uint64_t pos = 0;

    bool at_end() const { return pos >= data.size(); }
    std::string_view rest() const { return at_end() ? std::string_view{} : data.substr(pos); }
};

bool is_pdf_white(unsigned char c);
bool is_pdf_delimiter(unsigned char c);

void skip_blanks(Lexer& lexer);
std::string_view read_token(Lexer& lexer);
std::string_view next_token(Lexer& lexer);
std::optional<std::uint64_t> read_unsigned(Lexer& lexer);
std::optional<Item> parse_object(Lexer& lexer, unsigned depth = 0);

// The number syntax for reals: optional sign, digits with an optional point, optional exponent; or the
// words inf, infinity and nan in any letter case.
bool looks_like_real(std::string_view token);

const Entry* dict_get(const std::vector<Entry>& entries, std::string_view key);

// Diagnostic text forms.
std::string describe(const Object& object);
std::string describe(const Item& item);
std::string describe(const Dict& dict);
std::string describe(const Entry& entry);

}  // namespace pdf_engine

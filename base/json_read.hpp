#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "base/json_parse.hpp"
#include "base/json_value.hpp"

namespace base::json {

// Why a parsed value could not be read as the record field it should be.
class ReadError {
  public:
    enum class Code : std::uint8_t {
        missing_field,
        duplicate_field,
        invalid_type,
        invalid_value,
        invalid_length,
        unknown_variant,
        unknown_field,
    };

    static ReadError missing_field(std::string_view key);
    static ReadError duplicate_field(std::string_view key);
    static ReadError invalid_type(const Value& found, std::string_view expected);
    // For findings that are no value, such as "unit variant".
    static ReadError invalid_type(std::string found, std::string_view expected);
    static ReadError invalid_value(const Value& found, std::string_view expected);
    static ReadError invalid_value(std::string found, std::string_view expected);
    static ReadError invalid_length(std::size_t count, std::string_view expected);
    static ReadError unknown_variant(std::string_view name, std::span<const std::string_view> names);
    // A record's object naming a field the record does not have; `names` are the record's fields.
    static ReadError unknown_field(std::string_view key, std::span<const std::string_view> names);

    Code code() const { return code_; }
    // Such as "invalid type: floating point `3.0`, expected u64".
    std::string to_string() const;
    // The sentence followed by " at line L column C".
    std::string to_string_at(Position position) const;

    friend bool operator==(const ReadError&, const ReadError&) = default;

  private:
    ReadError(Code code, std::string first, std::string second)
        : code_(code), first_(std::move(first)), second_(std::move(second)) {}
    Code code_;
    std::string first_;
    std::string second_;
};

// How a found value is named in messages: null, boolean `true`, integer `-1`,
// floating point `3.0`, string "a\"b", sequence, map.
std::string describe(const Value& value);

// "struct Guide with 2 elements": what a record's array form expects.
std::string struct_with_elements(std::string_view record, std::size_t fields);

std::expected<bool, ReadError> read_bool(const Value& value);
std::expected<std::string_view, ReadError> read_string(const Value& value);
std::expected<char32_t, ReadError> read_char(const Value& value);
std::expected<std::uint8_t, ReadError> read_u8(const Value& value);
std::expected<std::uint16_t, ReadError> read_u16(const Value& value);
std::expected<std::uint32_t, ReadError> read_u32(const Value& value);
std::expected<std::uint64_t, ReadError> read_u64(const Value& value);
std::expected<std::uint64_t, ReadError> read_usize(const Value& value);
std::expected<std::int32_t, ReadError> read_i32(const Value& value);
std::expected<std::int64_t, ReadError> read_i64(const Value& value);
std::expected<double, ReadError> read_f64(const Value& value);
// Rounded to the nearest float; beyond its range an infinity of the same sign.
std::expected<float, ReadError> read_f32(const Value& value);

// An enumeration written as a bare name or as an object with the name as its only key.
struct Variant {
    std::size_t index;  // into the names given
    const Value* data;  // the one key's value, or nullptr for a bare name
};
std::expected<Variant, ReadError> read_variant(const Value& value, std::span<const std::string_view> names);

}  // namespace base::json

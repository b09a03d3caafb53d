#include "base/json_read.hpp"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "base/json_write.hpp"

namespace base::json {
namespace {

template <typename T>
std::expected<T, ReadError> read_integer(const Value& value, std::string_view name) {
    if (value.is_u64()) {
        std::uint64_t n = value.as_u64();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(n);
        return std::unexpected(ReadError::invalid_value(value, name));
    }
    if (value.is_i64()) {
        std::int64_t n = value.as_i64();
        if constexpr (std::is_signed_v<T>) {
            if (n >= static_cast<std::int64_t>(std::numeric_limits<T>::min())) return static_cast<T>(n);
        }
        return std::unexpected(ReadError::invalid_value(value, name));
    }
    return std::unexpected(ReadError::invalid_type(value, name));
}

std::string quoted_names(std::span<const std::string_view> names) {
    if (names.empty()) return "no variants";
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += fmt::format("`{}`", names[i]);
    }
    return out;
}

}  // namespace

ReadError ReadError::missing_field(std::string_view key) {
    return {Code::missing_field, std::string(key), {}};
}

ReadError ReadError::duplicate_field(std::string_view key) {
    return {Code::duplicate_field, std::string(key), {}};
}

ReadError ReadError::invalid_type(const Value& found, std::string_view expected) {
    return {Code::invalid_type, describe(found), std::string(expected)};
}

ReadError ReadError::invalid_type(std::string found, std::string_view expected) {
    return {Code::invalid_type, std::move(found), std::string(expected)};
}

ReadError ReadError::invalid_value(const Value& found, std::string_view expected) {
    return {Code::invalid_value, describe(found), std::string(expected)};
}

ReadError ReadError::invalid_value(std::string found, std::string_view expected) {
    return {Code::invalid_value, std::move(found), std::string(expected)};
}

ReadError ReadError::invalid_length(std::size_t count, std::string_view expected) {
    return {Code::invalid_length, std::to_string(count), std::string(expected)};
}

ReadError ReadError::unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    return {Code::unknown_variant, std::string(name), quoted_names(names)};
}

ReadError ReadError::unknown_field(std::string_view key, std::span<const std::string_view> names) {
    return {Code::unknown_field, std::string(key), quoted_names(names)};
}

std::string ReadError::to_string() const {
    switch (code_) {
        case Code::missing_field:
            return fmt::format("missing field `{}`", first_);
        case Code::duplicate_field:
            return fmt::format("duplicate field `{}`", first_);
        case Code::invalid_type:
            return fmt::format("invalid type: {}, expected {}", first_, second_);
        case Code::invalid_value:
            return fmt::format("invalid value: {}, expected {}", first_, second_);
        case Code::invalid_length:
            return fmt::format("invalid length {}, expected {}", first_, second_);
        case Code::unknown_variant:
            return fmt::format("unknown variant `{}`, expected {}", first_, second_);
        case Code::unknown_field:
            return fmt::format("unknown field `{}`, expected {}", first_, second_);
    }
    return {};
}

std::string ReadError::to_string_at(Position position) const {
    return fmt::format("{} at line {} column {}", to_string(), position.line, position.column);
}

std::string describe(const Value& value) {
    switch (value.kind()) {
        case Kind::null:
            return "null";
        case Kind::boolean:
            return value.as_bool() ? "boolean `true`" : "boolean `false`";
        case Kind::u64:
            return fmt::format("integer `{}`", value.as_u64());
        case Kind::i64:
            return fmt::format("integer `{}`", value.as_i64());
        case Kind::f64: {
            std::string out = "floating point `";
            write_float(value.as_f64(), out);
            out += '`';
            return out;
        }
        case Kind::string: {
            std::string out = "string ";
            write_string(value.as_string(), out);
            return out;
        }
        case Kind::array:
            return "sequence";
        case Kind::object:
            return "map";
    }
    return {};
}

std::string struct_with_elements(std::string_view record, std::size_t fields) {
    return fmt::format("struct {} with {} elements", record, fields);
}

std::expected<bool, ReadError> read_bool(const Value& value) {
    if (!value.is_bool()) return std::unexpected(ReadError::invalid_type(value, "a boolean"));
    return value.as_bool();
}

std::expected<std::string_view, ReadError> read_string(const Value& value) {
    if (!value.is_string()) return std::unexpected(ReadError::invalid_type(value, "a string"));
    return value.as_string();
}

std::expected<char32_t, ReadError> read_char(const Value& value) {
    if (!value.is_string()) return std::unexpected(ReadError::invalid_type(value, "a character"));
    std::string_view s = value.as_string();
    auto lead = static_cast<unsigned char>(s.empty() ? 0 : s[0]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    if (s.empty() || s.size() != n) return std::unexpected(ReadError::invalid_value(value, "a character"));
    char32_t cp = n == 1 ? lead : lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
    return cp;
}

std::expected<std::uint8_t, ReadError> read_u8(const Value& value) {
    return read_integer<std::uint8_t>(value, "u8");
}
std::expected<std::uint16_t, ReadError> read_u16(const Value& value) {
    return read_integer<std::uint16_t>(value, "u16");
}
std::expected<std::uint32_t, ReadError> read_u32(const Value& value) {
    return read_integer<std::uint32_t>(value, "u32");
}
std::expected<std::uint64_t, ReadError> read_u64(const Value& value) {
    return read_integer<std::uint64_t>(value, "u64");
}
std::expected<std::uint64_t, ReadError> read_usize(const Value& value) {
    return read_integer<std::uint64_t>(value, "usize");
}
std::expected<std::int32_t, ReadError> read_i32(const Value& value) {
    return read_integer<std::int32_t>(value, "i32");
}
std::expected<std::int64_t, ReadError> read_i64(const Value& value) {
    return read_integer<std::int64_t>(value, "i64");
}

std::expected<double, ReadError> read_f64(const Value& value) {
    if (value.is_f64()) return value.as_f64();
    if (value.is_u64()) return static_cast<double>(value.as_u64());
    if (value.is_i64()) return static_cast<double>(value.as_i64());
    return std::unexpected(ReadError::invalid_type(value, "f64"));
}

std::expected<float, ReadError> read_f32(const Value& value) {
    if (!value.is_number()) return std::unexpected(ReadError::invalid_type(value, "f32"));
    double d = *read_f64(value);
    // Halfway between FLT_MAX and the next power of two: from here on the float rounds to infinity.
    constexpr double overflow = static_cast<double>(FLT_MAX) + 0x1p103;
    if (d >= overflow) return std::numeric_limits<float>::infinity();
    if (d <= -overflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::expected<Variant, ReadError> read_variant(const Value& value, std::span<const std::string_view> names) {
    std::string_view name;
    const Value* data = nullptr;
    if (value.is_string()) {
        name = value.as_string();
    } else if (value.is_object()) {
        if (value.size() != 1)
            return std::unexpected(ReadError::invalid_value(std::string("map"), "map with a single key"));
        name = value.members()[0].key();
        data = &value.members()[0].value;
    } else {
        return std::unexpected(ReadError::invalid_type(value, "string or map"));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return Variant{i, data};
    }
    return std::unexpected(ReadError::unknown_variant(name, names));
}

}  // namespace base::json

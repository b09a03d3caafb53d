#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/fatal.hpp"

namespace base::json {

// The six kinds of JSON value, with numbers kept in their three forms: an unsigned integer, a
// negative integer and a floating-point number never turn into one another.
enum class Kind : std::uint8_t { null, boolean, u64, i64, f64, string, array, object };

class Value;
class Member;

namespace detail {

class Builder;

// Keys of up to 8 bytes without a NUL are stored inside the key, zero-padded; others are a
// pointer to a heap block, marked by 0xff in the top byte, which UTF-8 never holds.
class Key {
  public:
    Key() noexcept = default;
    explicit Key(std::string_view text);
    Key(const Key& other) : Key(other.view()) {}
    Key(Key&& other) noexcept : raw_(other.raw_) { other.raw_ = 0; }
    Key& operator=(const Key& other);
    Key& operator=(Key&& other) noexcept;
    ~Key() {
        if (on_heap()) release();
    }

    std::string_view view() const noexcept {
        if (!on_heap()) {
            // Little-endian: the text is the low bytes up to the highest non-zero one.
            std::size_t n = (64 - static_cast<std::size_t>(raw_ ? __builtin_clzll(raw_) : 64) + 7) / 8;
            return {reinterpret_cast<const char*>(&raw_), n};
        }
        const auto* block = reinterpret_cast<const std::uint64_t*>(raw_ & pointer_bits);
        return {reinterpret_cast<const char*>(block + 1), static_cast<std::size_t>(*block)};
    }

  private:
    friend class Builder;
    static constexpr std::uint64_t heap_mark = 0xffull << 56;
    static constexpr std::uint64_t pointer_bits = (std::uint64_t{1} << 56) - 1;
    bool on_heap() const noexcept { return (raw_ & heap_mark) == heap_mark; }
    void release() noexcept;

    std::uint64_t raw_ = 0;
};

struct ArrayBlock {
    std::uint32_t size;
    std::uint32_t capacity;
    Value* items() noexcept { return reinterpret_cast<Value*>(this + 1); }
};

// Objects with room for many members keep, behind the members in the same block, an
// open-addressing index of member positions so lookups stay O(1).
struct ObjectBlock {
    std::uint32_t size;
    std::uint32_t capacity;
    Member* members() noexcept { return reinterpret_cast<Member*>(this + 1); }
};

// Integers proper: not bool and not the character types.
template <typename T>
concept Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

}  // namespace detail

// A JSON value in 16 bytes. Strings of up to 14 bytes are stored inline; arrays and objects
// own one exactly sized block each. Objects keep their members in insertion order.
class Value {
  public:
    Value() noexcept { set_tag(tag_null); }
    Value(std::nullptr_t) noexcept : Value() {}  // NOLINT: implicit by design
    Value(bool b) noexcept {                     // NOLINT
        set_tag(tag_bool);
        raw_[0] = b ? 1 : 0;
    }
    template <detail::Integer T>
    Value(T n) noexcept {  // NOLINT
        if constexpr (std::is_signed_v<T>) {
            if (n < 0) {
                set_payload(static_cast<std::int64_t>(n));
                set_tag(tag_i64);
                return;
            }
        }
        set_payload(static_cast<std::uint64_t>(n));
        set_tag(tag_u64);
    }
    Value(double d) noexcept {  // NOLINT
        set_payload(d);
        set_tag(tag_f64);
    }
    // A 32-bit float is widened exactly, so 0.2f reads back as 0.20000000298023224.
    Value(float f) noexcept : Value(static_cast<double>(f)) {}         // NOLINT
    Value(std::string_view text);                                      // NOLINT
    Value(const char* text) : Value(std::string_view(text)) {}         // NOLINT
    Value(const std::string& text) : Value(std::string_view(text)) {}  // NOLINT

    static Value array(std::size_t reserve = 0);
    static Value object(std::size_t reserve = 0);

    Value(const Value& other);
    Value(Value&& other) noexcept {
        std::memcpy(raw_, other.raw_, 16);
        other.set_tag(tag_null);
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept {
        // Safe when `other` lives inside this value's own tree: its bytes are taken out first.
        unsigned char taken[16];
        std::memcpy(taken, other.raw_, 16);
        other.set_tag(tag_null);
        if (tag() >= tag_long_string) release();
        std::memcpy(raw_, taken, 16);
        return *this;
    }
    ~Value() {
        if (tag() >= tag_long_string) release();
    }

    Kind kind() const noexcept {
        static constexpr Kind kinds[] = {Kind::null,   Kind::boolean, Kind::u64,   Kind::i64,   Kind::f64,
                                         Kind::string, Kind::string,  Kind::array, Kind::object};
        return kinds[tag()];
    }
    bool is_null() const noexcept { return tag() == tag_null; }
    bool is_bool() const noexcept { return tag() == tag_bool; }
    bool is_u64() const noexcept { return tag() == tag_u64; }
    bool is_i64() const noexcept { return tag() == tag_i64; }
    bool is_f64() const noexcept { return tag() == tag_f64; }
    bool is_number() const noexcept { return tag() == tag_u64 || tag() == tag_i64 || tag() == tag_f64; }
    bool is_string() const noexcept { return tag() == tag_short_string || tag() == tag_long_string; }
    bool is_array() const noexcept { return tag() == tag_array; }
    bool is_object() const noexcept { return tag() == tag_object; }

    // These require the matching kind; asking for another is a programming error.
    bool as_bool() const {
        require(tag_bool, "json value read as a boolean is not one");
        return raw_[0] != 0;
    }
    std::uint64_t as_u64() const {
        require(tag_u64, "json value read as u64 is not one");
        return payload<std::uint64_t>();
    }
    std::int64_t as_i64() const {
        require(tag_i64, "json value read as a negative integer is not one");
        return payload<std::int64_t>();
    }
    double as_f64() const {
        require(tag_f64, "json value read as a float is not one");
        return payload<double>();
    }
    std::string_view as_string() const {
        if (tag() == tag_short_string) return {reinterpret_cast<const char*>(raw_), raw_[14]};
        require(tag_long_string, "json value read as a string is not one");
        std::uint64_t n = 0;
        std::memcpy(&n, raw_ + 8, 6);
        return {payload<const char*>(), n};
    }

    // Arrays.
    std::span<Value> items() {
        require(tag_array, "json value used as an array is not one");
        return {array_block()->items(), array_block()->size};
    }
    std::span<const Value> items() const { return const_cast<Value*>(this)->items(); }
    void push_back(Value value);
    Value& operator[](std::size_t index) { return items()[index]; }
    const Value& operator[](std::size_t index) const { return items()[index]; }

    // Objects.
    std::span<Member> members();
    std::span<const Member> members() const;
    Value* find(std::string_view key);
    const Value* find(std::string_view key) const;
    // Replaces the value of a key already there, keeping its first position.
    Value& insert(std::string_view key, Value value);
    // Takes a member out; the last member moves into its place.
    std::optional<Value> remove(std::string_view key);

    // Members of an array or object.
    std::size_t size() const;

    // Numbers compare by value whatever their storage; objects compare regardless of key order.
    friend bool operator==(const Value& a, const Value& b);

  private:
    friend class detail::Builder;

    enum : unsigned char {
        tag_null,
        tag_bool,
        tag_u64,
        tag_i64,
        tag_f64,
        tag_short_string,
        tag_long_string,  // owning tags from here on
        tag_array,
        tag_object,
    };
    static constexpr std::size_t short_capacity = 14;

    unsigned char tag() const noexcept { return raw_[15]; }
    void set_tag(unsigned char t) noexcept { raw_[15] = t; }
    template <typename T>
    void set_payload(T v) noexcept {
        std::memcpy(raw_, &v, sizeof v);
    }
    template <typename T>
    T payload() const noexcept {
        T v;
        std::memcpy(&v, raw_, sizeof v);
        return v;
    }
    detail::ArrayBlock* array_block() const noexcept { return payload<detail::ArrayBlock*>(); }
    detail::ObjectBlock* object_block() const noexcept { return payload<detail::ObjectBlock*>(); }
    void release() noexcept;
    void require(unsigned char t, const char* what) const {
        if (tag() != t) [[unlikely]]
            fatal(what);
    }

    alignas(8) unsigned char raw_[16];
};

class Member {
  public:
    Member(std::string_view key, Value value) : key_(key), value(std::move(value)) {}
    std::string_view key() const noexcept { return key_.view(); }

  private:
    friend class detail::Builder;
    detail::Key key_;

  public:
    Value value;
};

inline std::span<Member> Value::members() {
    require(tag_object, "json value used as an object is not one");
    return {object_block()->members(), object_block()->size};
}

inline std::span<const Member> Value::members() const {
    return const_cast<Value*>(this)->members();
}

static_assert(sizeof(Value) == 16);
static_assert(sizeof(Member) == 24);

}  // namespace base::json

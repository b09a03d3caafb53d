#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "base/json_builder.hpp"
#include "base/json_sink.hpp"
#include "base/json_write.hpp"

namespace base::json {
namespace {

// Blocks of the elements this many ahead are asked for while one is written: writing an element takes
// less time than fetching the next one's block from memory.
constexpr std::size_t prefetch_distance = 4;

void prefetch(const Value& v) {
    if (const void* block = detail::Builder::block_of(v)) __builtin_prefetch(block);
}

constexpr char hex_digits[] = "0123456789abcdef";

// The high bit of every byte of `w` that must be escaped; the lowest one set is exact (borrows only
// run upwards), which is all the callers look at.
inline std::uint64_t escape_bits(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    // Bytes >= 0x80 are written as they are, so only bytes below 0x20 count here.
    return ((((w & ~highs) - ones * 0x20) & ~w) | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\'))) &
           highs;
}

// Room a quoted text needs past its worst case of every byte escaped: stretches are stored a block
// at a time, and the last block may reach this far beyond what is kept.
constexpr std::size_t store_slack = 16;

// A bit for every byte of the 16 in `x` that must be escaped.
inline unsigned escape_mask(__m128i x) {
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x1f)), x);
    const __m128i quote = _mm_cmpeq_epi8(x, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(x, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, quote), backslash)));
}

// The `n` (1 to 7) bytes at `p` in the low bytes of a word, without reading past them.
inline std::uint64_t load_short(const char* p, std::size_t n) {
    if (n >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        return low | (std::uint64_t{high} << (8 * (n - 4)));
    }
    const auto byte = [&](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

// The quoted text, followed by `after` unless it is 0; returns the end of what it wrote. The output
// has room for every byte escaped and `store_slack` more, so an escape-free stretch is stored a block
// at a time as it is tested, and the cursor moves on only by its escape-free part.
char* put_quoted(char* o, std::string_view text, char after) {
    *o++ = '"';
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        std::size_t clean = 0;  // escape-free bytes stored at o
        bool escape = false;
        while (end - p >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), x);
            if (const unsigned bits = escape_mask(x)) {
                clean = static_cast<std::size_t>(std::countr_zero(bits));
                escape = true;
                break;
            }
            o += 16;
            p += 16;
        }
        if (!escape) {
            const std::size_t left = static_cast<std::size_t>(end - p);
            if (left == 0) break;
            std::uint64_t w;
            if (left >= 8) {
                std::memcpy(&w, p, 8);
            } else {
                w = load_short(p, left);
            }
            std::memcpy(o, &w, 8);
            std::uint64_t bits = escape_bits(w);
            if (left < 8) bits &= (std::uint64_t{1} << (8 * left)) - 1;
            if (bits) {
                clean = static_cast<std::size_t>(std::countr_zero(bits)) / 8;
                escape = true;
            } else {
                clean = std::min<std::size_t>(left, 8);
            }
        }
        o += clean;
        p += clean;
        if (!escape) continue;
        unsigned char c = static_cast<unsigned char>(*p++);
        if (c == '"' || c == '\\') {
            *o++ = '\\';
            *o++ = static_cast<char>(c);
        } else {
            *o++ = '\\';
            switch (c) {
                case '\b':
                    *o++ = 'b';
                    break;
                case '\t':
                    *o++ = 't';
                    break;
                case '\n':
                    *o++ = 'n';
                    break;
                case '\f':
                    *o++ = 'f';
                    break;
                case '\r':
                    *o++ = 'r';
                    break;
                default:
                    *o++ = 'u';
                    *o++ = '0';
                    *o++ = '0';
                    *o++ = hex_digits[c >> 4];
                    *o++ = hex_digits[c & 15];
            }
        }
    }
    *o++ = '"';
    if (after) *o++ = after;
    return o;
}

}  // namespace

void put_string(Sink& sink, std::string_view text) {
    // Worst case: every byte becomes \u00XX.
    char* start = sink.reserve(text.size() * 6 + 2 + store_slack);
    sink.commit(static_cast<std::size_t>(put_quoted(start, text, 0) - start));
}

namespace {

// A member's key with the comma before it (unless it is the first) and the colon after it. A key of up
// to eight bytes kept inside its member is stored as one word when nothing in it is escaped.
void put_key(Sink& sink, const Member& member, bool first) {
    if (const std::uint64_t raw = detail::Builder::inline_key(member)) {
        const std::size_t n = (64 - static_cast<std::size_t>(__builtin_clzll(raw)) + 7) / 8;
        const std::uint64_t kept = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
        if (!(escape_bits(raw) & kept)) {
            char* o = sink.reserve(12);
            char* start = o;
            if (!first) *o++ = ',';
            *o++ = '"';
            std::memcpy(o, &raw, 8);
            o += n;
            *o++ = '"';
            *o++ = ':';
            sink.commit(static_cast<std::size_t>(o - start));
            return;
        }
    }
    const std::string_view key = member.key();
    char* start = sink.reserve(key.size() * 6 + 4 + store_slack);
    char* o = start;
    if (!first) *o++ = ',';
    sink.commit(static_cast<std::size_t>(put_quoted(o, key, ':') - start));
}

}  // namespace

namespace {

// A number of at most four decimals (12.5, 0.75) written without the general conversion, which is most
// of a float's cost. The digits scaled up to a whole number that scales back to `d` exactly are its
// shortest form: below 1e9, two decimals with as many places never both round to one double, so no
// other as short exists, and one with fewer places would have shown as a trailing zero, which is left
// to the general way. False when `d` is not such a number.
bool put_short_fraction(Sink& sink, double d) {
    static constexpr double scales[] = {10.0, 100.0, 1000.0, 10000.0};
    static constexpr std::uint64_t units[] = {10, 100, 1000, 10000};
    if (!(std::fabs(d) < 1e9)) return false;
    for (std::size_t k = 0; k < std::size(scales); ++k) {
        const double scaled = d * scales[k];
        if (scaled != std::trunc(scaled)) continue;
        if (scaled / scales[k] != d) return false;
        const auto digits = static_cast<std::uint64_t>(std::fabs(scaled));
        if (digits % 10 == 0) return false;
        char* start = sink.reserve(32);
        char* o = start;
        if (d < 0) *o++ = '-';
        o = std::to_chars(o, o + 12, digits / units[k]).ptr;
        *o++ = '.';
        std::uint64_t fraction = digits % units[k];
        for (std::size_t i = k + 1; i-- > 0;) {
            o[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        o += k + 1;
        sink.commit(static_cast<std::size_t>(o - start));
        return true;
    }
    return false;
}

}  // namespace

void put_float(Sink& sink, double d) {
    if (!std::isfinite(d)) {
        sink.put("null");
        return;
    }
    // A whole number below 2^53 is its own shortest form, and positional.
    if (d == std::trunc(d) && std::fabs(d) < 0x1p53 && (d != 0.0 || !std::signbit(d))) {
        char* start = sink.reserve(24);
        char* o = std::to_chars(start, start + 22, static_cast<std::int64_t>(d)).ptr;
        *o++ = '.';
        *o++ = '0';
        sink.commit(static_cast<std::size_t>(o - start));
        return;
    }
    if (put_short_fraction(sink, d)) return;
    char sci[32];
    char* sci_end = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific).ptr;
    char* p = sci;
    bool negative = *p == '-';
    if (negative) ++p;
    // The exponent is the last few characters; the digits are all before it but the point after the
    // first, which is moved over the point to make them one stretch.
    char* e = sci_end;
    while (*--e != 'e') {
    }
    const char* digits = p;
    std::size_t n = 1;
    if (p[1] == '.') {
        p[1] = p[0];
        digits = p + 1;
        n = static_cast<std::size_t>(e - digits);
    }
    const char* x = e + 1;
    bool negative_exponent = *x == '-';
    ++x;
    int exponent = 0;
    for (; x != sci_end; ++x) exponent = exponent * 10 + (*x - '0');
    if (negative_exponent) exponent = -exponent;

    char* start = sink.reserve(40);
    char* o = start;
    if (negative) *o++ = '-';
    if (exponent >= 0 && exponent <= 15) {
        std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        const std::size_t kept = std::min(n, whole);
        std::memcpy(o, digits, kept);
        std::memset(o + kept, '0', whole - kept);
        o += whole;
        *o++ = '.';
        if (n > whole) {
            std::memcpy(o, digits + whole, n - whole);
            o += n - whole;
        } else {
            *o++ = '0';
        }
    } else if (exponent < 0 && exponent >= -5) {
        *o++ = '0';
        *o++ = '.';
        for (int i = -1; i > exponent; --i) *o++ = '0';
        std::memcpy(o, digits, n);
        o += n;
    } else {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, n - 1);
            o += n - 1;
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        o = std::to_chars(o, o + 8, exponent < 0 ? -exponent : exponent).ptr;
    }
    sink.commit(static_cast<std::size_t>(o - start));
}

namespace {

[[gnu::always_inline]] inline void put_scalar(Sink& sink, const Value& v) {
    switch (v.kind()) {
        case Kind::null:
            sink.put("null");
            break;
        case Kind::boolean:
            sink.put(v.as_bool() ? std::string_view("true") : std::string_view("false"));
            break;
        case Kind::u64: {
            char* o = sink.reserve(24);
            sink.commit(static_cast<std::size_t>(std::to_chars(o, o + 24, v.as_u64()).ptr - o));
            break;
        }
        case Kind::i64: {
            char* o = sink.reserve(24);
            sink.commit(static_cast<std::size_t>(std::to_chars(o, o + 24, v.as_i64()).ptr - o));
            break;
        }
        case Kind::f64:
            put_float(sink, v.as_f64());
            break;
        case Kind::string:
            put_string(sink, v.as_string());
            break;
        case Kind::array:
        case Kind::object:
            break;
    }
}

}  // namespace

void put_compact(Sink& sink, const Value& v) {
    switch (v.kind()) {
        case Kind::string:
            put_string(sink, v.as_string());
            return;
        case Kind::f64:
            put_float(sink, v.as_f64());
            return;
        case Kind::array: {
            sink.put('[');
            auto items = v.items();
            for (std::size_t i = 0; i < items.size() && i < prefetch_distance; ++i) prefetch(items[i]);
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i) sink.put(',');
                if (i + prefetch_distance < items.size()) prefetch(items[i + prefetch_distance]);
                const Value& item = items[i];
                if (item.is_array() || item.is_object())
                    put_compact(sink, item);
                else
                    put_scalar(sink, item);
            }
            sink.put(']');
            return;
        }
        case Kind::object: {
            sink.put('{');
            auto members = v.members();
            for (std::size_t i = 0; i < members.size() && i < prefetch_distance; ++i)
                prefetch(members[i].value);
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i + prefetch_distance < members.size()) prefetch(members[i + prefetch_distance].value);
                put_key(sink, members[i], i == 0);
                // Scalars are written in place: most members are one.
                const Value& value = members[i].value;
                if (value.is_array() || value.is_object())
                    put_compact(sink, value);
                else
                    put_scalar(sink, value);
            }
            sink.put('}');
            return;
        }
        default:
            put_scalar(sink, v);
    }
}

namespace {

void put_line(Sink& sink, std::size_t level) {
    char* o = sink.reserve(1 + 2 * level);
    *o = '\n';
    std::memset(o + 1, ' ', 2 * level);
    sink.commit(1 + 2 * level);
}

void put_pretty(Sink& sink, const Value& v, std::size_t level) {
    if (v.is_array() && v.size() > 0) {
        sink.put('[');
        bool first = true;
        for (const Value& item : v.items()) {
            if (!first) sink.put(',');
            first = false;
            put_line(sink, level + 1);
            put_pretty(sink, item, level + 1);
        }
        put_line(sink, level);
        sink.put(']');
    } else if (v.is_object() && v.size() > 0) {
        sink.put('{');
        bool first = true;
        for (const Member& m : v.members()) {
            if (!first) sink.put(',');
            first = false;
            put_line(sink, level + 1);
            put_string(sink, m.key());
            sink.put(": ");
            put_pretty(sink, m.value, level + 1);
        }
        put_line(sink, level);
        sink.put('}');
    } else if (v.is_array()) {
        sink.put("[]");
    } else if (v.is_object()) {
        sink.put("{}");
    } else {
        put_scalar(sink, v);
    }
}

}  // namespace

void write_compact(const Value& value, std::string& out) {
    Sink sink(out);
    put_compact(sink, value);
}

std::string write_compact(const Value& value) {
    std::string out;
    write_compact(value, out);
    return out;
}

void write_pretty(const Value& value, std::string& out) {
    Sink sink(out);
    put_pretty(sink, value, 0);
}

std::string write_pretty(const Value& value) {
    std::string out;
    write_pretty(value, out);
    return out;
}

void write_float(double value, std::string& out) {
    Sink sink(out);
    put_float(sink, value);
}

void write_string(std::string_view text, std::string& out) {
    Sink sink(out);
    put_string(sink, text);
}

}  // namespace base::json

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/json_builder.hpp"
#include "base/json_parse.hpp"
#include "base/json_parse_part.hpp"
#include "base/utf8.hpp"

#include <emmintrin.h>

namespace base::json {
namespace {

using Code = ParseError::Code;

// Objects from this size on check for repeated keys through a hash table instead of a scan.
constexpr std::size_t linear_key_check = 16;

constexpr bool is_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// True when any of 8 bytes is a quote, a backslash, a control character or not ASCII.
inline bool needs_attention(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return ((w - ones * 0x20) | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\')) | w) & highs;
}

// A bit for every byte of the 16 in `x` that is a quote, a backslash, a control character or not ASCII.
inline unsigned attention_mask(__m128i x) {
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x1f)), x);
    const __m128i quote = _mm_cmpeq_epi8(x, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(x, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, quote), backslash))) |
           static_cast<unsigned>(_mm_movemask_epi8(x));
}

// The first byte from `s` on that needs attention, or one within the last 7 bytes before `end`: the
// bytes before it stand for themselves.
inline const char* skip_plain(const char* s, const char* end) {
    while (end - s >= 16) {
        const unsigned bits = attention_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        if (bits) return s + std::countr_zero(bits);
        s += 16;
    }
    while (end - s >= 8) {
        std::uint64_t w;
        std::memcpy(&w, s, 8);
        if (needs_attention(w)) break;
        s += 8;
    }
    return s;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence starting at p (whose first byte is >= 0x80), or 0.
std::size_t utf8_sequence(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    std::size_t n;
    std::uint32_t cp;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3f);
    }
    if ((n == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
        (n == 4 && (cp < 0x10000 || cp > 0x10ffff)))
        return 0;
    return n;
}

}  // namespace

namespace detail {

class Parser {
  public:
    explicit Parser(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // Makes the parse note where the value at this JSON pointer ends.
    void watch(std::string_view pointer) { target_ = pointer; }
    std::optional<std::size_t> target_end() const { return target_end_; }

    // Parses one value at `offset` inside `depth` open containers, leaving the rest of the text alone.
    // A parser used again starts each part afresh but keeps its buffers' memory.
    std::expected<ParsedPart, ParseError> run_part(std::size_t offset, std::size_t depth) {
        ParsedPart out;
        start_part(offset, depth);
        if (!parse_value(out.value)) return std::unexpected(error());
        out.end = static_cast<std::size_t>(p_ - begin_);
        return out;
    }

    // The same walk as `run_part`, building nothing: the offset just past the value.
    std::expected<std::size_t, ParseError> skip_part(std::size_t offset, std::size_t depth) {
        start_part(offset, depth);
        Value unused;
        if (!parse_value<false>(unused)) return std::unexpected(error());
        return static_cast<std::size_t>(p_ - begin_);
    }

    // Reads one string at `offset` into `out`, leaving the rest of the text alone.
    std::optional<std::size_t> run_string(std::size_t offset, std::string& out) {
        p_ = begin_ + std::min(offset, static_cast<std::size_t>(end_ - begin_));
        skip_space();
        std::string_view view;
        if (p_ == end_ || *p_ != '"' || !parse_string(view)) return std::nullopt;
        out.assign(view);
        return static_cast<std::size_t>(p_ - begin_);
    }

    std::expected<Parsed, ParseError> run() {
        Parsed out;
        skip_space();
        if (!parse_value(out.value)) return std::unexpected(error());
        skip_space();
        if (p_ != end_) {
            fail(Code::trailing_characters);
            return std::unexpected(error());
        }
        out.duplicates = std::move(duplicates_);
        return out;
    }

  private:
    struct Frame {
        bool object = false;
        std::size_t start = 0;            // first scratch element of this container
        std::size_t current = 0;          // member slot being read, or element count so far
        std::vector<std::uint32_t> keys;  // hash table of member slots + 1, for large objects
    };

    const char* begin_;
    const char* p_;
    const char* end_;
    std::size_t fail_at_ = 0;
    Code code_ = Code::eof_value;
    std::vector<Value> values_;
    std::vector<Member> members_;
    std::string text_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::vector<DuplicateKey> duplicates_;
    bool quiet_ = false;  // repeated keys are not reported
    // Where the last repeated key was placed: the next one is counted on from there, so that many of
    // them in a long text do not each scan it from the start.
    const char* counted_to_ = nullptr;
    const char* line_start_ = nullptr;
    std::uint32_t line_ = 1;
    std::optional<std::string_view> target_;
    std::optional<std::size_t> target_end_;

    // A part read after another starts from clean scratch lists (a failed one can leave some).
    void start_part(std::size_t offset, std::size_t depth) {
        p_ = begin_ + std::min(offset, static_cast<std::size_t>(end_ - begin_));
        depth_ = depth;
        quiet_ = true;
        values_.clear();
        members_.clear();
        if (frames_.size() < depth) frames_.resize(depth);
        skip_space();
    }

    ParseError error() const {
        return {code_, position_at({begin_, static_cast<std::size_t>(end_ - begin_)}, fail_at_)};
    }

    // Line and column of a byte at or after the last one placed.
    Position position_of(const char* at) {
        if (!counted_to_) counted_to_ = line_start_ = begin_;
        for (; counted_to_ < at; ++counted_to_) {
            if (*counted_to_ == '\n') {
                ++line_;
                line_start_ = counted_to_ + 1;
            }
        }
        return {line_, static_cast<std::uint32_t>(at - line_start_ + 1)};
    }

    bool fail(Code code) { return fail_at(code, p_); }
    bool fail_at(Code code, const char* at) {
        code_ = code;
        fail_at_ = static_cast<std::size_t>(at - begin_);
        return false;
    }

    void skip_space() {
        while (p_ != end_ && is_space(*p_)) ++p_;
    }

    // `Build` false walks and checks the value the same way without building it.
    template <bool Build = true>
    bool parse_value(Value& out) {
        if (!parse_any<Build>(out)) return false;
        if (target_ && !target_end_ && path_of_values(depth_) == *target_) {
            target_end_ = static_cast<std::size_t>(p_ - 1 - begin_);
        }
        return true;
    }

    template <bool Build>
    bool parse_any(Value& out) {
        if (p_ == end_) return fail(Code::eof_value);
        switch (*p_) {
            case '{':
                return parse_object<Build>(out);
            case '[':
                return parse_array<Build>(out);
            case '"': {
                std::string_view s;
                if (!parse_string(s)) return false;
                if constexpr (Build) out = Value(s);
                return true;
            }
            case 't':
                return literal("true", Value(true), out);
            case 'f':
                return literal("false", Value(false), out);
            case 'n':
                return literal("null", Value(), out);
            default:
                if (*p_ == '-' || is_digit(*p_)) return parse_number(out);
                return fail(Code::expected_value);
        }
    }

    bool literal(std::string_view word, Value v, Value& out) {
        const char* start = p_;
        for (char c : word) {
            if (p_ == end_) return fail(Code::eof_value);
            if (*p_ != c) return fail_at(Code::invalid_literal, start);
            ++p_;
        }
        out = std::move(v);
        return true;
    }

    bool parse_number(Value& out) {
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_) return fail(Code::eof_value);
        std::uint64_t mantissa = 0;
        bool overflow = false;
        if (*p_ == '0') {
            ++p_;
            if (p_ != end_ && is_digit(*p_)) return fail_at(Code::invalid_number, start);
        } else if (is_digit(*p_)) {
            while (p_ != end_ && is_digit(*p_)) {
                unsigned digit = static_cast<unsigned>(*p_ - '0');
                if (mantissa > (UINT64_MAX - digit) / 10) overflow = true;
                mantissa = mantissa * 10 + digit;
                ++p_;
            }
        } else {
            return fail_at(Code::invalid_number, start);
        }
        bool is_float = false;
        // The digits as one integer and the power of ten it is scaled by, while both stay exact.
        constexpr std::uint64_t exact_digits = std::uint64_t{1} << 53;
        std::uint64_t digits = mantissa;
        bool exact = !overflow && mantissa <= exact_digits;
        int scale = 0;
        if (p_ != end_ && *p_ == '.') {
            is_float = true;
            ++p_;
            if (p_ == end_) return fail(Code::eof_value);
            if (!is_digit(*p_)) return fail(Code::invalid_number);
            for (; p_ != end_ && is_digit(*p_); ++p_) {
                if (!exact) continue;
                digits = digits * 10 + static_cast<unsigned>(*p_ - '0');
                --scale;
                exact = digits <= exact_digits;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            is_float = true;
            ++p_;
            bool negative_exponent = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) negative_exponent = *p_++ == '-';
            if (p_ == end_) return fail(Code::eof_value);
            if (!is_digit(*p_)) return fail(Code::invalid_number);
            int exponent = 0;
            for (; p_ != end_ && is_digit(*p_); ++p_)
                if (exponent < 10000) exponent = exponent * 10 + (*p_ - '0');
            scale += negative_exponent ? -exponent : exponent;
        }
        // A number of at most 2^53 scaled by at most 10^22 needs one rounding, which the division or
        // product makes exactly as the full conversion would.
        if (is_float && exact && scale >= -22 && scale <= 22) {
            static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            double d = static_cast<double>(digits);
            d = scale < 0 ? d / powers[-scale] : d * powers[scale];
            out = Value(negative ? -d : d);
            return true;
        }
        if (!is_float && !overflow) {
            if (!negative) {
                out = Value(mantissa);
                return true;
            }
            if (mantissa == 0) {
                out = Value(std::uint64_t{0});
                return true;
            }
            if (mantissa <= (std::uint64_t{1} << 63)) {
                out = Value(static_cast<std::int64_t>(0 - mantissa));
                return true;
            }
        }
        // Fractions, exponents and integers beyond 64 bits read as the nearest double.
        double d = 0;
        auto [end, ec] = std::from_chars(start, p_, d);
        if (ec == std::errc::result_out_of_range) {
            std::string copy(start, p_);
            d = std::strtod(copy.c_str(), nullptr);
            if (d == HUGE_VAL || d == -HUGE_VAL) return fail_at(Code::number_out_of_range, start);
        } else if (ec != std::errc() || end != p_) {
            return fail_at(Code::invalid_number, start);
        }
        out = Value(d);
        return true;
    }

    // Reads a string whose opening quote is at p_; the view stays valid until the next string.
    bool parse_string(std::string_view& out) {
        ++p_;
        const char* s = p_;
        while (true) {
            s = skip_plain(s, end_);
            if (s == end_) {
                p_ = s;
                return fail(Code::eof_string);
            }
            unsigned char c = static_cast<unsigned char>(*s);
            if (c == '"') {
                out = {p_, static_cast<std::size_t>(s - p_)};
                p_ = s + 1;
                return true;
            }
            if (c == '\\') break;
            if (c < 0x20) {
                p_ = s;
                return fail(Code::control_character);
            }
            if (c >= 0x80) {
                std::size_t n = utf8_sequence(reinterpret_cast<const unsigned char*>(s),
                                              reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) {
                    p_ = s;
                    return fail(Code::invalid_unicode);
                }
                s += n;
            } else {
                ++s;
            }
        }
        text_.assign(p_, s);
        p_ = s;
        return parse_escaped_string(out);
    }

    bool parse_escaped_string(std::string_view& out) {
        while (true) {
            // Bytes that stand for themselves are copied a stretch at a time.
            const char* s = p_;
            while (true) {
                s = skip_plain(s, end_);
                if (s == end_) break;
                const unsigned char c = static_cast<unsigned char>(*s);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++s;
                    continue;
                }
                const std::size_t n = utf8_sequence(reinterpret_cast<const unsigned char*>(s),
                                                    reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) break;
                s += n;
            }
            text_.append(p_, s);
            p_ = s;
            if (p_ == end_) return fail(Code::eof_string);
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                out = text_;
                return true;
            }
            if (c == '\\') {
                if (!parse_escape()) return false;
            } else if (c < 0x20) {
                return fail(Code::control_character);
            } else {
                return fail(Code::invalid_unicode);
            }
        }
    }

    bool parse_hex4(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ == end_) return fail(Code::eof_string);
            int d = hex_digit(*p_);
            if (d < 0) return fail(Code::invalid_escape);
            out = out * 16 + static_cast<std::uint32_t>(d);
            ++p_;
        }
        return true;
    }

    bool parse_escape() {
        const char* start = p_;
        ++p_;
        if (p_ == end_) return fail(Code::eof_string);
        char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                text_.push_back(c);
                return true;
            case 'b':
                text_.push_back('\b');
                return true;
            case 'f':
                text_.push_back('\f');
                return true;
            case 'n':
                text_.push_back('\n');
                return true;
            case 'r':
                text_.push_back('\r');
                return true;
            case 't':
                text_.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return fail_at(Code::invalid_escape, start);
        }
        std::uint32_t cp;
        if (!parse_hex4(cp)) return false;
        if (cp >= 0xdc00 && cp <= 0xdfff) return fail_at(Code::invalid_unicode, start);
        if (cp >= 0xd800 && cp <= 0xdbff) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail_at(Code::lone_surrogate, start);
            p_ += 2;
            std::uint32_t low;
            if (!parse_hex4(low)) return false;
            if (low < 0xdc00 || low > 0xdfff) return fail_at(Code::lone_surrogate, start);
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
        }
        base::utf8::append(text_, cp);
        return true;
    }

    Frame& open_frame(bool object, std::size_t start) {
        if (frames_.size() < depth_) frames_.resize(depth_);
        Frame& f = frames_[depth_ - 1];
        f.object = object;
        f.start = start;
        f.current = 0;
        f.keys.clear();
        return f;
    }

    bool enter() {
        if (++depth_ > max_depth) return fail(Code::recursion_limit);
        return true;
    }

    template <bool Build>
    bool parse_array(Value& out) {
        if (!enter()) return false;
        ++p_;
        std::size_t start = values_.size();
        open_frame(false, start);
        skip_space();
        if (p_ == end_) return fail(Code::eof_list);
        if (*p_ != ']') {
            while (true) {
                Value v;
                if (!parse_value<Build>(v)) return false;
                if constexpr (Build) values_.push_back(std::move(v));
                ++frames_[depth_ - 1].current;
                skip_space();
                if (p_ == end_) return fail(Code::eof_list);
                if (*p_ == ']') break;
                if (*p_ != ',') return fail(Code::expected_comma_or_bracket);
                ++p_;
                skip_space();
                if (p_ == end_) return fail(Code::eof_value);
                if (*p_ == ']') return fail(Code::trailing_comma);
            }
        }
        ++p_;
        if constexpr (Build) {
            out = detail::Builder::array_from(values_.data() + start, values_.size() - start);
            values_.resize(start);
        }
        --depth_;
        return true;
    }

    // Slot of an earlier member with this key, or npos; large objects use the frame's hash table.
    std::size_t earlier_slot(Frame& f, std::string_view key) {
        std::size_t count = members_.size() - f.start;
        if (count < linear_key_check) {
            for (std::size_t i = f.start; i < members_.size(); ++i) {
                if (members_[i].key() == key) return i;
            }
            return std::string::npos;
        }
        std::size_t mask = f.keys.size() - 1;
        if (f.keys.empty() || count * 2 > f.keys.size()) {
            f.keys.assign(std::max<std::size_t>(64, f.keys.size() * 2), 0);
            mask = f.keys.size() - 1;
            for (std::size_t i = f.start; i < members_.size(); ++i) {
                std::size_t slot = detail::hash_key(members_[i].key()) & mask;
                while (f.keys[slot]) slot = (slot + 1) & mask;
                f.keys[slot] = static_cast<std::uint32_t>(i - f.start + 1);
            }
        }
        std::size_t slot = detail::hash_key(key) & mask;
        while (f.keys[slot]) {
            std::size_t i = f.start + f.keys[slot] - 1;
            if (members_[i].key() == key) return i;
            slot = (slot + 1) & mask;
        }
        return std::string::npos;
    }

    void remember_key(Frame& f, std::size_t slot_index) {
        if (f.keys.empty()) return;
        std::size_t mask = f.keys.size() - 1;
        std::size_t slot = detail::hash_key(members_[slot_index].key()) & mask;
        while (f.keys[slot]) slot = (slot + 1) & mask;
        f.keys[slot] = static_cast<std::uint32_t>(slot_index - f.start + 1);
    }

    // The JSON pointer of the member or element being read at each of the outer `levels`.
    std::string path_of_values(std::size_t levels) const {
        std::string path;
        for (std::size_t d = 0; d < levels; ++d) {
            const Frame& f = frames_[d];
            if (f.object) {
                append_pointer_token(path, members_[f.current].key());
            } else {
                append_pointer_token(path, std::to_string(f.current));
            }
        }
        return path;
    }

    template <bool Build>
    bool parse_object(Value& out) {
        if (!enter()) return false;
        ++p_;
        std::size_t start = members_.size();
        open_frame(true, start);
        skip_space();
        if (p_ == end_) return fail(Code::eof_object);
        if (*p_ != '}') {
            while (true) {
                if (*p_ != '"') return fail(Code::key_must_be_string);
                const char* key_start = p_;
                std::string_view key;
                if (!parse_string(key)) return false;
                std::size_t slot = 0;
                if constexpr (Build) {
                    Frame& f = frames_[depth_ - 1];
                    slot = earlier_slot(f, key);
                    if (slot != std::string::npos) {
                        if (!quiet_)
                            duplicates_.push_back(
                                {path_of_values(depth_ - 1), std::string(key), position_of(key_start)});
                    } else {
                        slot = members_.size();
                        members_.emplace_back(key, Value());
                        remember_key(frames_[depth_ - 1], slot);
                    }
                    frames_[depth_ - 1].current = slot;
                }
                skip_space();
                if (p_ == end_) return fail(Code::eof_object);
                if (*p_ != ':') return fail(Code::expected_colon);
                ++p_;
                skip_space();
                Value v;
                if (!parse_value<Build>(v)) return false;
                if constexpr (Build) members_[slot].value = std::move(v);
                skip_space();
                if (p_ == end_) return fail(Code::eof_object);
                if (*p_ == '}') break;
                if (*p_ != ',') return fail(Code::expected_comma_or_brace);
                ++p_;
                skip_space();
                if (p_ == end_) return fail(Code::eof_value);
                if (*p_ == '}') return fail(Code::trailing_comma);
            }
        }
        ++p_;
        if constexpr (Build) {
            out = detail::Builder::object_from(members_.data() + start, members_.size() - start);
            members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(start), members_.end());
        }
        --depth_;
        return true;
    }
};

}  // namespace detail

using detail::Parser;

std::expected<Parsed, ParseError> parse(std::string_view text) {
    return Parser(text).run();
}

std::expected<ParsedPart, ParseError> parse_part(std::string_view text, std::size_t offset,
                                                 std::size_t depth) {
    return Parser(text).run_part(offset, depth);
}

std::optional<std::size_t> parse_string_part(std::string_view text, std::size_t offset, std::string& out) {
    return Parser(text).run_string(offset, out);
}

PartParser::PartParser(std::string_view text) : parser_(std::make_unique<Parser>(text)) {}
PartParser::~PartParser() = default;

std::expected<ParsedPart, ParseError> PartParser::part(std::size_t offset, std::size_t depth) {
    return parser_->run_part(offset, depth);
}

std::expected<std::size_t, ParseError> PartParser::skip(std::size_t offset, std::size_t depth) {
    return parser_->skip_part(offset, depth);
}

std::optional<std::size_t> PartParser::string(std::size_t offset, std::string& out) {
    return parser_->run_string(offset, out);
}

std::optional<Position> locate(std::string_view text, std::string_view pointer) {
    Parser parser(text);
    parser.watch(pointer);
    if (!parser.run()) return std::nullopt;
    if (auto end = parser.target_end()) return position_at(text, *end);
    return std::nullopt;
}

void append_pointer_token(std::string& path, std::string_view token) {
    path.push_back('/');
    for (char c : token) {
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path.push_back(c);
        }
    }
}

}  // namespace base::json

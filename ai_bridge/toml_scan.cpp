#include "ai_bridge/toml_scan.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utf8.hpp"

namespace ai_bridge::toml_scan {

namespace {

bool bare_key_char(char c) {
    static constexpr auto bare = [] {
        std::array<bool, 256> table{};
        for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c + 'a' - 'A'] = true;
        for (int c = '0'; c <= '9'; ++c) table[c] = true;
        table['_'] = table['-'] = true;
        return table;
    }();
    return bare[static_cast<unsigned char>(c)];
}

// The first byte from `at` that is `a`, `b`, a line feed or a carriage return; the size if none is.
std::size_t find_stop(std::string_view text, std::size_t at, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return at + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == a || c == b || c == '\n' || c == '\r') return at;
    }
    return at;
}

enum : std::uint8_t { control = 1, carriage_return = 2, wide = 4 };

// Which of the three kinds occur in `text`.
std::uint8_t byte_kinds(std::string_view text) {
    static constexpr auto classes = [] {
        std::array<std::uint8_t, 256> table{};
        for (int c = 0; c < 0x20; ++c) table[c] = control;
        table['\t'] = table['\n'] = 0;
        table['\r'] = carriage_return;
        table[0x7f] = control;
        for (int c = 0x80; c < 0x100; ++c) table[c] = wide;
        return table;
    }();
    std::uint8_t seen = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a signed compare puts the bytes from 0x80 among those below 0x20,
    // so they are told apart by their top bit.
    __m128i controls = _mm_setzero_si128();
    __m128i returns = _mm_setzero_si128();
    __m128i wides = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7f);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, line_feed));
        const __m128i is_cr = _mm_cmpeq_epi8(v, cr);
        const __m128i below = _mm_andnot_si128(_mm_or_si128(allowed, is_cr), _mm_cmplt_epi8(v, space));
        controls = _mm_or_si128(controls, _mm_or_si128(_mm_andnot_si128(v, below), _mm_cmpeq_epi8(v, del)));
        returns = _mm_or_si128(returns, is_cr);
        wides = _mm_or_si128(wides, v);
    }
    if (_mm_movemask_epi8(controls) != 0) seen |= control;
    if (_mm_movemask_epi8(returns) != 0) seen |= carriage_return;
    if (_mm_movemask_epi8(wides) != 0) seen |= wide;
#endif
    for (; i < text.size(); ++i) seen |= classes[static_cast<unsigned char>(text[i])];
    return seen;
}

// No control character but tab and line breaks, a carriage return only before a line feed, and
// valid UTF-8 without a byte order mark.
bool plain_bytes(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) return false;
    // One pass that only gathers what was seen; the rare kinds are looked at again.
    const std::uint8_t seen = byte_kinds(text);
    if (seen & control) return false;
    if (seen & carriage_return) {
        for (std::size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 1)) {
            if (i + 1 == text.size() || text[i + 1] != '\n') return false;
        }
    }
    return !(seen & wide) || base::utf8::is_valid(text);
}

// Keys are short: eight bytes at a time, each word mixed in by a multiply; `child` mixes the result.
// Every load has a fixed size (a tail copied byte by byte stalls the load that follows it).
std::uint64_t part_hash(std::string_view part) {
    const char* p = part.data();
    const std::size_t n = part.size();
    auto load64 = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    auto load32 = [](const char* at) {
        std::uint32_t w;
        std::memcpy(&w, at, 4);
        return std::uint64_t{w};
    };
    std::uint64_t h = n * 0x9e3779b97f4a7c15ULL;
    auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    };
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) mix(load64(p + i));
        if (i < n) mix(load64(p + n - 8));  // the last word, overlapping the one before
    } else if (n >= 4) {
        mix(load32(p) | (load32(p + n - 4) << 32));
    } else if (n > 0) {
        mix((std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
            (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
            static_cast<unsigned char>(p[n - 1]));
    }
    return h;
}

// Key paths by a hash of their parts, with what each one is. Two paths of one hash count as one:
// that can only make a path look taken, so the scan gives up where the parser might not.
// The table is far larger than the caches, so claims wait in a short queue, their slots fetched
// meanwhile, and are settled in the order made: the outcome is that of settling each at once,
// known at the latest when `settled` is asked.
class Paths {
  public:
    enum Claim : std::uint8_t {
        through,     // a header passes through it: not a value; an implicit table unless taken
        open_table,  // a header names it: nothing or an implicit table so far
        define,      // a key is given a value: nothing so far
    };

    // Room for about as many paths as the text has lines.
    explicit Paths(std::size_t text_size)
        : slots_(std::bit_ceil(std::max<std::size_t>(1024, text_size / 8))) {}

    static std::uint64_t child(std::uint64_t parent, std::string_view part) {
        std::uint64_t x = (parent * 0x100000001b3ULL) ^ part_hash(part);
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    }

    // False once a claim has failed.
    bool claim(std::uint64_t hash, Claim claim) {
        __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
        pending_[count_pending_++] = {hash, claim};
        if (count_pending_ == pending_.size()) settle_pending();
        return ok_;
    }

    // Every claim settled: whether all of them held.
    bool settled() {
        settle_pending();
        return ok_;
    }

  private:
    enum Kind : std::uint64_t { empty = 0, implicit_table = 1, table = 2, value = 3 };
    struct Pending {
        std::uint64_t hash;
        Claim claim;
    };

    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
    std::array<Pending, 16> pending_{};
    std::size_t count_pending_ = 0;
    bool ok_ = true;

    void settle_pending() {
        for (std::size_t i = 0; i < count_pending_ && ok_; ++i) settle(pending_[i].hash, pending_[i].claim);
        count_pending_ = 0;
    }

    void settle(std::uint64_t hash, Claim claim) {
        const std::uint64_t kind = slot(hash) & 3;
        switch (claim) {
            case through:
                if (kind == value) ok_ = false;
                if (kind == empty) set(hash, implicit_table);
                return;
            case open_table:
                if (kind != empty && kind != implicit_table) ok_ = false;
                set(hash, table);
                return;
            case define:
                if (kind != empty) ok_ = false;
                set(hash, value);
                return;
        }
    }

    void set(std::uint64_t hash, Kind kind) {
        std::uint64_t& s = slot(hash);
        if (s == 0 && ++count_ * 2 > slots_.size()) {
            grow();
            slot(hash) = (hash & ~std::uint64_t{3}) | kind;
            return;
        }
        s = (hash & ~std::uint64_t{3}) | kind;
    }

    std::uint64_t& slot(std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots_[i] != 0 && (slots_[i] & ~std::uint64_t{3}) != (hash & ~std::uint64_t{3})) {
            i = (i + 1) & mask;
        }
        return slots_[i];
    }

    void grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2);
        old.swap(slots_);
        for (std::uint64_t s : old) {
            if (s != 0) slot(s) = s;
        }
    }
};

class Scan {
  public:
    Scan(std::string_view text, std::string_view table, std::string_view entry)
        : text_(text), table_(table), entry_(entry), paths_(text.size()) {}

    std::optional<std::optional<std::string>> run() {
        if (!plain_bytes(text_)) return std::nullopt;
        section_ = root_;
        while (true) {
            skip_blank();
            if (at_ == text_.size()) break;
            const char c = text_[at_];
            const bool read = c == '\n' || c == '\r' ? line_break()
                              : c == '#'             ? end_of_line()
                              : c == '['             ? header() && end_of_line()
                                                     : key_value() && end_of_line();
            if (!read) return std::nullopt;
        }
        if (!paths_.settled()) return std::nullopt;
        if (!entry_seen_) return std::optional<std::string>();
        return std::optional<std::string>(command_.value_or(std::string()));
    }

  private:
    static constexpr std::uint64_t root_ = 0x6a09e667f3bcc908ULL;
    static constexpr int max_nesting = 16;  // of arrays, and of the parts of a header

    std::string_view text_;
    std::string_view table_;
    std::string_view entry_;
    std::size_t at_ = 0;
    Paths paths_;
    std::uint64_t section_ = root_;
    bool in_table_ = false;  // the section is `[table]`
    bool in_entry_ = false;  // the section is `[table.entry]`
    bool entry_seen_ = false;
    std::optional<std::string> command_;

    bool more() const { return at_ < text_.size(); }
    bool looking_at(char c) const { return more() && text_[at_] == c; }

    void skip_blank() {
        while (more() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }

    bool line_break() {
        if (looking_at('\r')) ++at_;  // always before a line feed
        if (!looking_at('\n')) return false;
        ++at_;
        return true;
    }

    // White space, a comment, then the end of the line or of the text.
    bool end_of_line() {
        skip_blank();
        if (looking_at('#')) {
            while (more() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
        }
        return !more() || line_break();
    }

    // A bare key or a quoted one without escapes.
    bool key(std::string_view& out) {
        if (!more()) return false;
        const char quote = text_[at_];
        if (quote == '"' || quote == '\'') {
            const std::size_t begin = at_ + 1;
            std::size_t i = begin;
            while (i < text_.size() && text_[i] != quote) {
                if (text_[i] == '\\' || text_[i] == '\n' || text_[i] == '\r') return false;
                ++i;
            }
            if (i == text_.size() || i == begin) return false;
            out = text_.substr(begin, i - begin);
            at_ = i + 1;
            return true;
        }
        const std::size_t begin = at_;
        while (more() && bare_key_char(text_[at_])) ++at_;
        out = text_.substr(begin, at_ - begin);
        return !out.empty();
    }

    bool header() {
        ++at_;
        if (looking_at('[')) return false;  // arrays of tables are left to the parser
        std::uint64_t path = root_;
        std::size_t parts = 0;
        std::size_t ours = 0;  // leading parts that are those of `table.entry`
        while (true) {
            skip_blank();
            std::string_view part;
            if (!key(part)) return false;
            if (ours == parts && parts < 2 && part == (parts == 0 ? table_ : entry_)) ++ours;
            if (++parts > static_cast<std::size_t>(max_nesting)) return false;
            path = Paths::child(path, part);
            skip_blank();
            if (looking_at(']')) break;
            if (!looking_at('.')) return false;
            ++at_;
            if (!paths_.claim(path, Paths::through)) return false;
        }
        ++at_;
        if (!paths_.claim(path, Paths::open_table)) return false;
        section_ = path;
        in_table_ = ours == 1 && parts == 1;
        in_entry_ = ours == 2 && parts == 2;
        entry_seen_ = entry_seen_ || ours == 2;
        return true;
    }

    bool key_value() {
        std::string_view name;
        if (!key(name)) return false;
        skip_blank();
        if (!looking_at('=')) return false;  // dotted keys too are left to the parser
        ++at_;
        skip_blank();
        // The servers' table as a value, or the entry as one, are the parser's to judge.
        if ((section_ == root_ && name == table_) || (in_table_ && name == entry_)) return false;
        const std::uint64_t path = Paths::child(section_, name);
        std::string command;
        const bool ours = in_entry_ && name == "command";
        if (!value(0, ours ? &command : nullptr) || !paths_.claim(path, Paths::define)) return false;
        if (ours) command_ = std::move(command);
        return true;
    }

    // After a number or a boolean.
    bool delimited() const {
        if (!more()) return true;
        const char c = text_[at_];
        return c == ' ' || c == '\t' || c == ',' || c == ']' || c == '#' || c == '\r' || c == '\n';
    }

    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return delimited();
    }

    // A decimal integer without sign, underscores or leading zeros, or "-" and one: surely in range.
    bool integer() {
        if (looking_at('-')) ++at_;
        const std::size_t begin = at_;
        while (more() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        const std::size_t digits = at_ - begin;
        if (digits == 0 || digits > 18 || (digits > 1 && text_[begin] == '0')) return false;
        return delimited();
    }

    // A one-line basic string with the short escapes, or a literal one.
    bool string(std::string* out) {
        const char quote = text_[at_];
        if (text_.substr(at_, 3) == (quote == '"' ? "\"\"\"" : "'''")) return false;
        ++at_;
        // Runs of plain bytes are copied whole; a backslash stops one only in a basic string.
        const char escape = quote == '"' ? '\\' : quote;
        while (true) {
            const std::size_t stop = find_stop(text_, at_, quote, escape);
            if (out != nullptr) out->append(text_.substr(at_, stop - at_));
            at_ = stop;
            if (!more()) return false;
            const char c = text_[at_];
            if (c == quote) {
                ++at_;
                return true;
            }
            if (c == '\n' || c == '\r' || at_ + 1 == text_.size()) return false;
            char decoded;
            switch (text_[at_ + 1]) {
                case 'b':
                    decoded = '\b';
                    break;
                case 't':
                    decoded = '\t';
                    break;
                case 'n':
                    decoded = '\n';
                    break;
                case 'f':
                    decoded = '\f';
                    break;
                case 'r':
                    decoded = '\r';
                    break;
                case '"':
                    decoded = '"';
                    break;
                case '\\':
                    decoded = '\\';
                    break;
                default:
                    return false;
            }
            if (out != nullptr) out->push_back(decoded);
            at_ += 2;
        }
    }

    // Inside an array: white space, line breaks and comments.
    bool skip_array_space() {
        while (true) {
            skip_blank();
            if (looking_at('#')) {
                if (!end_of_line()) return false;
            } else if (looking_at('\n') || looking_at('\r')) {
                if (!line_break()) return false;
            } else {
                return true;
            }
        }
    }

    bool array(int nesting) {
        if (nesting > max_nesting) return false;
        ++at_;
        while (true) {
            if (!skip_array_space()) return false;
            if (looking_at(']')) break;
            if (!value(nesting, nullptr) || !skip_array_space()) return false;
            if (looking_at(']')) break;
            if (!looking_at(',')) return false;
            ++at_;
        }
        ++at_;
        return true;
    }

    // A value; a string one goes to `string_out`, and any other sets it empty.
    bool value(int nesting, std::string* string_out) {
        if (!more()) return false;
        const char c = text_[at_];
        if (c == '"' || c == '\'') return string(string_out);
        if (string_out != nullptr) string_out->clear();
        if (c == 't') return word("true");
        if (c == 'f') return word("false");
        if (c == '-' || (c >= '0' && c <= '9')) return integer();
        if (c == '[') return array(nesting + 1);
        return false;
    }
};

}  // namespace

std::optional<std::optional<std::string>> entry_command(std::string_view text, std::string_view table,
                                                        std::string_view entry) {
    return Scan(text, table, entry).run();
}

}  // namespace ai_bridge::toml_scan

#include "text_engine/break_items.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

#include "base/fatal.hpp"
#include "text_engine/ascii_line_breaks.hpp"
#include "text_engine/exact_sums.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/hyphenation.hpp"
#include "text_engine/shape_text.hpp"
#include "text_engine/unicode_text.hpp"
#include "text_engine/word_check.hpp"

namespace text_engine {
namespace {

using layout::model::AlignKind;

icu::BreakIterator* line_iterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

bool is_line_terminator(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The character that ends before `offset`.
DecodedChar char_before(std::string_view text, std::size_t offset) {
    std::size_t at = offset - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return decode_utf8(text, at);
}

bool trimmed_space(char32_t c) {
    if (c == 0x20 || (c >= 0x0A && c <= 0x0D)) return true;
    if (c < 0x85 || c == 0xA0 || c == 0x202F) return false;
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_hyphenation_letter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    return c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_upper(char32_t c) {
    if (c >= U'A' && c <= U'Z') return true;
    return c >= 0x80 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

void full_lowercase(std::string_view word, std::string& out) {
    bool ascii =
        std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    out.clear();
    if (ascii) {
        out.assign(word);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        return;
    }
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
    s.toLower(icu::Locale::getRoot());
    s.toUTF8String(out);
}

void line_break_opportunities_into(std::string_view text, std::uint64_t from,
                                   std::vector<std::pair<std::uint64_t, bool>>& out) {
    out.clear();
    if (from >= text.size()) return;
    if (ascii_line_breaks(text, from, out)) return;
    std::string_view rest = text.substr(from);
    icu::BreakIterator* it = line_iterator();
    if (it != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        UText* ut = utext_openUTF8(nullptr, rest.data(), static_cast<int64_t>(rest.size()), &status);
        if (U_SUCCESS(status)) {
            it->setText(ut, status);
            if (U_SUCCESS(status)) {
                for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
                    if (b <= 0) continue;
                    auto offset = static_cast<std::uint64_t>(b);
                    bool mandatory = is_line_terminator(char_before(rest, offset).ch);
                    out.emplace_back(from + offset, mandatory);
                }
            }
            icu::UnicodeString empty;
            it->setText(empty);
            utext_close(ut);
        }
    }
    if (out.empty() || out.back().first != text.size()) out.emplace_back(text.size(), false);
}

bool simple_lowercase_is(const std::vector<char32_t>& chars, std::string_view lower) {
    if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return c < 0x80; })) return true;
    std::size_t at = 0;
    for (char32_t c : chars) {
        if (at >= lower.size()) return false;
        auto d = decode_utf8(lower, at);
        if (d.ch != static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)))) return false;
        at += d.length;
    }
    return at == lower.size();
}

// Working lists reused from segment to segment of a paragraph.
struct WordScratch {
    std::vector<WordRange> words;
    std::vector<char32_t> chars;
    std::vector<std::uint64_t> offsets;
    HyphenationKey key;
    std::vector<std::uint64_t> points;
};

struct Derived {
    float d = 1.0f;
    float stretch_factor = 0.0f;
    float shrink_factor = 0.0f;
    std::size_t min_word = 2;
    std::size_t min_before = 1;
    std::size_t min_after = 1;
};

struct SplitPoint {
    std::uint64_t offset = 0;
    std::uint8_t kind = 0;  // 0 tab edge, 1 hyphenation point
};

const layout::model::TextFormat& format_at(const ShapedParagraph& shaped, std::uint64_t offset) {
    for (const auto& span : shaped.spans) {
        if (offset < span.end) return span.style;
    }
    if (!shaped.spans.empty()) return shaped.spans.back().style;
    return layout::model::default_text_format();
}

// What the rules ask of a word of ASCII bytes, read in one pass: whether it is letters and apostrophes
// only, and whether it has a lowercase letter. None when a byte is not ASCII.
struct AsciiWord {
    bool letters_only = true;
    bool has_lower = false;
};

std::optional<AsciiWord> ascii_word(std::string_view word) {
    AsciiWord out;
    for (const char ch : word) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x80) return std::nullopt;
        const bool lower = byte >= 'a' && byte <= 'z';
        out.letters_only = out.letters_only && (lower || (byte >= 'A' && byte <= 'Z') || byte == '\'');
        out.has_lower = out.has_lower || lower;
    }
    return out;
}

bool ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void segment_hyphenation_points(const ShapedParagraph& shaped, std::uint64_t p, std::uint64_t c,
                                const layout::model::Hyphenation& settings, const Derived& derived,
                                const HyphenationContext& context, WordScratch& scratch,
                                std::vector<SplitPoint>& out) {
    std::string_view text = shaped.text;
    std::string_view content = text.substr(p, c - p);
    bool soft = content.find("\u00AD") != std::string_view::npos;
    if (!settings.enabled && !soft) return;
    std::vector<char32_t>& chars = scratch.chars;
    std::vector<std::uint64_t>& offsets = scratch.offsets;
    // The word's break points, from the cache when `cacheable`; its key is made here.
    const auto word_points = [&](std::uint64_t start, std::string_view word, auto cacheable) {
        const auto& language = format_at(shaped, start).language;
        HyphenationKey& key = scratch.key;
        key.language = primary_language_subtag(language ? *language : context.default_language);
        full_lowercase(word, key.word);
        const bool cached = context.cache != nullptr && cacheable(key.word);
        std::vector<std::uint64_t>& points = scratch.points;
        if (!(cached && context.cache->find(key, points))) {
            points = hyphenation_points(word, key.language);
            if (cached) context.cache->store(key, points);
        }
        return std::span<const std::uint64_t>(points);
    };
    word_ranges_into(content, scratch.words);
    for (const auto& [ws, we] : scratch.words) {
        std::uint64_t start = p + ws;
        std::uint64_t end = p + we;
        std::string_view word = text.substr(start, end - start);
        const bool soft_in_word = soft && word.find("\u00AD") != std::string_view::npos;
        // A word of fewer bytes than the shortest hyphenated word has fewer characters too.
        if (!soft_in_word && (!settings.enabled || word.size() < derived.min_word)) continue;
        // Most words are ASCII: a character is a byte, and its lowercase form the pattern's.
        if (!soft_in_word) {
            if (const std::optional<AsciiWord> ascii = ascii_word(word)) {
                if (word.size() >= 65 || !ascii->letters_only) continue;
                if (!settings.capitalized && word.front() >= 'A' && word.front() <= 'Z') continue;
                if (!ascii->has_lower) continue;
                for (std::uint64_t q : word_points(start, word, [](std::string_view) { return true; })) {
                    if (q < derived.min_before || q + derived.min_after > word.size() || q == 0) continue;
                    if (!ascii_letter(word[q - 1]) || !ascii_letter(word[q])) continue;
                    out.push_back({start + q, 1});
                }
                continue;
            }
        }
        chars.clear();
        offsets.clear();
        for (std::size_t i = 0; i < word.size();) {
            const auto byte = static_cast<unsigned char>(word[i]);
            if (byte < 0x80) {
                chars.push_back(byte);
                offsets.push_back(start + i);
                ++i;
                continue;
            }
            auto d = decode_utf8(word, i);
            chars.push_back(d.ch);
            offsets.push_back(start + i);
            i += d.length;
        }
        offsets.push_back(end);
        if (soft_in_word) {
            for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
                if (chars[i] == 0xAD) out.push_back({offsets[i + 1], 1});
            }
            continue;
        }
        if (!settings.enabled) continue;
        if (chars.size() < derived.min_word || chars.size() >= 65) continue;
        bool letters_only = std::all_of(chars.begin(), chars.end(), [](char32_t ch) {
            return is_hyphenation_letter(ch) || ch == U'\'' || ch == U'\u2019';
        });
        if (!letters_only) continue;
        if (!settings.capitalized && is_upper(chars.front())) continue;
        bool has_lower = std::any_of(chars.begin(), chars.end(),
                                     [](char32_t ch) { return is_hyphenation_letter(ch) && !is_upper(ch); });
        if (!has_lower) continue;
        // The patterns see the word through a simple lowercase mapping: the cached answer of a lowercase
        // form stands for a word only when that mapping gives the same form.
        const auto simple = [&chars](std::string_view lower) { return simple_lowercase_is(chars, lower); };
        for (std::uint64_t q : word_points(start, word, simple)) {
            if (q < derived.min_before || q + derived.min_after > chars.size() || q == 0) continue;
            if (!is_hyphenation_letter(chars[q - 1]) || !is_hyphenation_letter(chars[q])) continue;
            out.push_back({offsets[q], 1});
        }
    }
}

}  // namespace

std::vector<std::pair<std::uint64_t, bool>> line_break_opportunities(std::string_view text,
                                                                     std::uint64_t from) {
    std::vector<std::pair<std::uint64_t, bool>> out;
    line_break_opportunities_into(text, from, out);
    return out;
}

std::vector<ShapedGlyph> shape_hyphen(const ShapedRun& run) {
    if (!run.face) return {};
    // Every hyphenated line asks again; the last few answers are kept on each thread, holding their
    // fonts so that a key never stands for another font.
    struct Shaped {
        FacePtr face;
        FontHandle font;
        float size = 0.0f;
        std::uint8_t level = 0;
        ShapeParams params;
        std::vector<ShapedGlyph> glyphs;
    };
    thread_local std::vector<Shaped> known;
    for (const Shaped& k : known) {
        if (k.face == run.face && k.font == run.font && k.size == run.size && k.level == run.level &&
            k.params == run.params)
            return k.glyphs;
    }
    std::string_view hyphen = run.font && glyph_for_char(run.font, 0x2010) ? std::string_view("\u2010") : "-";
    auto glyphs = shape_text(hyphen, 0, hyphen.size(), *run.face, run.size, run.params, run.level);
    constexpr std::size_t kKept = 16;
    if (known.size() >= kKept) known.erase(known.begin());
    known.push_back({run.face, run.font, run.size, run.level, run.params, glyphs});
    return glyphs;
}

namespace {

std::size_t run_holding(const ShapedParagraph& shaped, std::uint64_t offset) {
    for (std::size_t i = 0; i < shaped.runs.size(); ++i) {
        if (shaped.runs[i].start <= offset && offset < shaped.runs[i].end) return i;
    }
    return shaped.runs.size() - 1;
}

float run_hyphen_width(const ShapedRun& run) {
    float width = 0.0f;
    for (const auto& g : shape_hyphen(run)) width += g.x_advance;
    return width;
}

Derived derived_spacing(const layout::model::ParaStyle& paragraph) {
    const auto& spacing = paragraph.spacing;
    Derived derived;
    derived.d = std::max(spacing.word_desired, 0.01f);
    derived.stretch_factor = std::max(spacing.word_max / derived.d - 1.0f, 0.0f);
    derived.shrink_factor = std::max(1.0f - spacing.word_min / derived.d, 0.0f);
    const auto& hy = paragraph.hyphenation;
    derived.min_word = hy.min_word >= 3 ? hy.min_word : 2;
    derived.min_before = std::max<std::size_t>(hy.min_before, 1);
    derived.min_after = std::max<std::size_t>(hy.min_after, 1);
    return derived;
}

// No break inside a run that asks for none; run boundaries and mandatory breaks stay.
void drop_breaks_in_no_break_runs(const ShapedParagraph& shaped,
                                  std::vector<std::pair<std::uint64_t, bool>>& breaks) {
    std::uint64_t run_start = 0;
    for (const auto& span : shaped.spans) {
        if (span.style.no_break) {
            std::uint64_t lo = run_start;
            std::uint64_t hi = span.end;
            std::erase_if(breaks, [&](const auto& b) { return !b.second && b.first > lo && b.first < hi; });
        }
        run_start = span.end;
    }
}

// In order of offset, one point to an offset.
void sort_split_points(std::vector<SplitPoint>& points) {
    auto less = [](const SplitPoint& x, const SplitPoint& y) {
        return x.offset != y.offset ? x.offset < y.offset : x.kind < y.kind;
    };
    if (points.size() <= 20) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            for (std::size_t j = i; j > 0 && less(points[j], points[j - 1]); --j)
                std::swap(points[j], points[j - 1]);
        }
    } else {
        std::sort(points.begin(), points.end(), less);
    }
    points.erase(std::unique(points.begin(), points.end(),
                             [](const SplitPoint& x, const SplitPoint& y) { return x.offset == y.offset; }),
                 points.end());
}

// The width of the hyphen of the run holding offset, shaped once a run.
float known_hyphen_width(const ShapedParagraph& shaped, std::uint64_t offset, std::vector<float>& hyphens) {
    const std::size_t run = run_holding(shaped, offset);
    float& known = hyphens[run];
    if (known < 0.0f) known = run_hyphen_width(shaped.runs[run]);
    return known;
}

}  // namespace

float hyphen_width(const ShapedParagraph& shaped, std::uint64_t offset) {
    if (shaped.runs.empty()) return 0.0f;
    return run_hyphen_width(shaped.runs[run_holding(shaped, offset)]);
}

namespace {

// The offsets inside their runs where a glyph is unsafe to break, ascending: a line cut there is
// shaped again, and may come out wider or narrower than the pen says.
void unsafe_offsets_into(const ShapedParagraph& shaped, std::vector<std::uint64_t>& out) {
    out.clear();
    for (const ShapedRun& run : shaped.runs) {
        for (const ShapedGlyph& g : run.glyphs)
            if (g.unsafe_to_break && g.cluster > run.start && g.cluster < run.end) out.push_back(g.cluster);
    }
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
}

// What a line ending at `end`, cut inside its run there, takes more than the pen says once its last
// word, from `from` on, is shaped again without what follows, as the line's content is.
float cut_end_correction(const ShapedParagraph& shaped, std::uint64_t from, std::uint64_t end) {
    const ShapedRun& run = shaped.runs[run_holding(shaped, end)];
    from = std::max(from, run.start);
    if (!run.face || from >= end) return 0.0f;
    float width = 0.0f;
    for (const ShapedGlyph& g :
         shape_text(shaped.text, from, end, *run.face, run.size, run.params, run.level))
        width += g.x_advance;
    return width - (shaped.positions[end] - shaped.positions[from]);
}

// The items, with the words' hyphenation points when `hyphenation` is given.
std::vector<BreakItem> break_items(const ShapedParagraph& shaped, std::uint64_t start,
                                   const layout::model::ParaStyle& paragraph,
                                   const HyphenationContext* hyphenation) {
    const std::string& text = shaped.text;
    const std::vector<float>& pen = shaped.positions;
    if (pen.size() != text.size() + 1) base::fatal("the pen must have one entry per byte and one more");
    auto width = [&](std::uint64_t a, std::uint64_t b) { return pen[b] - pen[a]; };

    const Derived derived = derived_spacing(paragraph);
    const auto& hy = paragraph.hyphenation;
    bool justify_all =
        paragraph.align.kind == AlignKind::Justify && paragraph.align.last_line == AlignKind::Justify;

    // Working lists kept on the thread from paragraph to paragraph.
    thread_local std::vector<std::pair<std::uint64_t, bool>> breaks;
    thread_local std::vector<SplitPoint> points;
    thread_local WordScratch scratch;
    thread_local std::vector<std::uint64_t> unsafe;
    unsafe_offsets_into(shaped, unsafe);
    std::size_t next_unsafe = 0;
    // Asked in rising order of offsets.
    const auto correction_at = [&](std::uint64_t from, std::uint64_t end) {
        while (next_unsafe < unsafe.size() && unsafe[next_unsafe] < end) ++next_unsafe;
        const bool cut = next_unsafe < unsafe.size() && unsafe[next_unsafe] == end;
        return cut ? cut_end_correction(shaped, from, end) : 0.0f;
    };
    line_break_opportunities_into(text, start, breaks);
    // No break inside a run that asks for none; run boundaries and mandatory breaks stay.
    drop_breaks_in_no_break_runs(shaped, breaks);
    std::vector<BreakItem> items;
    items.reserve(breaks.size() * 3 + 2);
    std::vector<float> hyphens(shaped.runs.size(), -1.0f);  // per run, shaped when first needed
    std::uint64_t p = start;
    for (const auto& [b, mandatory] : breaks) {
        if (b <= p) continue;
        std::uint64_t content_end = b;
        if (mandatory) content_end -= char_before(text, b).length;
        std::uint64_t before_terminator = content_end;
        std::uint64_t c = content_end;
        while (c > p) {
            auto ch = char_before(text, c);
            if (!trimmed_space(ch.ch)) break;
            c -= ch.length;
        }

        points.clear();
        for (std::uint64_t t = p; t < c; ++t) {
            if (text[t] == '\t') {
                points.push_back({t, 0});
                points.push_back({t + 1, 0});
            }
        }
        if (hyphenation != nullptr)
            segment_hyphenation_points(shaped, p, c, hy, derived, *hyphenation, scratch, points);
        sort_split_points(points);
        std::uint64_t a = p;
        auto emit_piece = [&](std::uint64_t z) {
            if (z <= a) return;
            bool is_tab = z - a == 1 && text[a] == '\t';
            items.push_back({a, z, width(a, z), is_tab ? BreakKind::Tab : BreakKind::Box, 0, 0.0f, 0.0f});
            a = z;
        };
        for (const auto& point : points) {
            if (point.offset <= a || point.offset >= c) continue;
            emit_piece(point.offset);
            if (point.kind == 1) {
                float hyphen = 0.0f;
                if (!shaped.runs.empty()) {
                    hyphen = known_hyphen_width(shaped, point.offset, hyphens);
                }
                hyphen += correction_at(p, point.offset);
                items.push_back(
                    {point.offset, point.offset, hyphen, BreakKind::Penalty, 1, hy.penalty, 0.0f});
            }
        }
        emit_piece(c);

        bool glue = c < before_terminator;
        bool at_end = b == text.size();
        const float cut = correction_at(p, c);
        // A line ending at these spaces takes what its last word takes shaped again.
        if (glue && cut != 0.0f && !mandatory && !at_end)
            items.push_back({c, c, cut, BreakKind::Penalty, 0, 0.0f, 0.0f});
        if (glue) {
            float w = width(c, before_terminator) * derived.d;
            items.push_back({c, before_terminator, w, BreakKind::Glue, 0, w * derived.stretch_factor,
                             w * derived.shrink_factor});
        }
        if (mandatory || at_end) {
            if (!(at_end && justify_all))
                items.push_back({b, b, 0.0f, BreakKind::Glue, 0, kFillStretch, 0.0f});
            items.push_back({b, b, cut, BreakKind::Penalty, 0, kForcedBreak, 0.0f});
        } else if (!glue) {
            char32_t before = c > 0 ? char_before(text, c).ch : 0;
            bool explicit_hyphen = before == U'-' || before == U'\u2010' || before == U'\u2013';
            // The segmenter breaks after a soft hyphen; a line ending there must show a hyphen.
            bool soft_hyphen = before == U'\u00AD';
            float width = 0.0f;
            if (soft_hyphen && !shaped.runs.empty()) {
                width = known_hyphen_width(shaped, c - 1, hyphens);
            }
            bool flagged = explicit_hyphen || soft_hyphen;
            items.push_back({c, c, width + cut, BreakKind::Penalty,
                             static_cast<std::uint8_t>(flagged ? 1 : 0), flagged ? hy.penalty : 0.0f, 0.0f});
        }
        p = b;
    }
    if (items.empty()) {
        items.push_back({start, start, 0.0f, BreakKind::Glue, 0, kFillStretch, 0.0f});
        items.push_back({start, start, 0.0f, BreakKind::Penalty, 0, kForcedBreak, 0.0f});
    }
    return items;
}

}  // namespace

std::vector<BreakItem> build_break_items(const ShapedParagraph& shaped, std::uint64_t start,
                                         const layout::model::ParaStyle& paragraph,
                                         const HyphenationContext& hyphenation) {
    return break_items(shaped, start, paragraph, &hyphenation);
}

std::optional<std::vector<BreakItem>> first_pass_break_items(const ShapedParagraph& shaped,
                                                             std::uint64_t start,
                                                             const layout::model::ParaStyle& paragraph) {
    // Only total fit's first pass passes the points by, and only those that do not force a break and
    // whose hyphen takes room; a soft hyphen is a point of its own.
    const auto& hy = paragraph.hyphenation;
    if (!hy.enabled || !(hy.penalty > kForcedBreak) ||
        paragraph.composer == layout::model::Composer::SingleLine || shaped.runs.empty())
        return std::nullopt;
    const std::string_view rest = std::string_view(shaped.text).substr(std::min(start, shaped.text.size()));
    if (rest.find('\t') != std::string_view::npos || rest.find("\u00AD") != std::string_view::npos)
        return std::nullopt;
    for (const ShapedRun& run : shaped.runs)
        if (!(run_hyphen_width(run) > 0.0f)) return std::nullopt;
    std::vector<BreakItem> items = break_items(shaped, start, paragraph, nullptr);
    if (!splits_keep_sums(items, shaped.positions)) return std::nullopt;
    return items;
}

}  // namespace text_engine

#include "text_engine/shape_paragraph.hpp"

#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/fatal.hpp"
#include "text_engine/color_glyphs.hpp"
#include "text_engine/font_fallback.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

using layout::model::Caps;
using layout::model::TextFormat;

// Scripts whose fallback depends on the language (regional Han forms, kana, hangul).
bool script_keeps_locale(std::uint32_t script) {
    switch (script) {
        case make_tag("Hani"):
        case make_tag("Hans"):
        case make_tag("Hant"):
        case make_tag("Hira"):
        case make_tag("Kana"):
        case make_tag("Hang"):
        case make_tag("Bopo"):
            return true;
        default:
            return false;
    }
}

std::optional<std::string> fallback_locale(const std::optional<std::string>& language, std::uint32_t script) {
    if (!language || language->empty() || !script_keeps_locale(script)) return std::nullopt;
    char locale_id[ULOC_FULLNAME_CAPACITY];
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(language->c_str(), locale_id, sizeof locale_id, &parsed, &status);
    if (U_FAILURE(status) || parsed != static_cast<int32_t>(language->size())) return std::nullopt;
    char tag[64];
    status = U_ZERO_ERROR;
    int32_t length = uloc_toLanguageTag(locale_id, tag, sizeof tag, false, &status);
    if (U_FAILURE(status) || length <= 0) return std::nullopt;
    std::string result(tag, static_cast<std::size_t>(length));
    if (result.size() > 12) result = result.substr(0, result.find('-'));
    if (result.empty() || result.size() > 12 || result == "und") return std::nullopt;
    return result;
}

const std::vector<FamilyListEntry>& symbol_fallback_list() {
    static const std::vector<FamilyListEntry> list{
        FamilyListEntry::by_generic(GenericFamily::SansSerif),
        FamilyListEntry::by_generic(GenericFamily::SystemUi),
        FamilyListEntry::by_generic(GenericFamily::Serif),
        FamilyListEntry::by_generic(GenericFamily::Emoji),
        FamilyListEntry::by_generic(GenericFamily::Math),
        FamilyListEntry::by_generic(GenericFamily::Monospace),
        FamilyListEntry::by_name("Apple Symbols"),
        FamilyListEntry::by_name("Segoe UI Symbol"),
        FamilyListEntry::by_name("Segoe UI Historic"),
        FamilyListEntry::by_name("Arial Unicode MS"),
        FamilyListEntry::by_name("Noto Sans Symbols"),
        FamilyListEntry::by_name("Noto Sans Symbols 2"),
        FamilyListEntry::by_name("Noto Sans Math"),
        FamilyListEntry::by_name("DejaVu Sans"),
        FamilyListEntry::by_name("STIX Two Text"),
        FamilyListEntry::by_name("Cambria Math"),
        FamilyListEntry::by_name("LastResort"),
    };
    return list;
}

FontHandle fallback_font(FontCollection& collection, const TextFormat& format, char32_t c, bool emoji) {
    std::uint16_t weight = format.font.weight;
    if (auto cached = fallback_cache_get(collection, c, emoji, format.language, weight, format.font.italic)) {
        return *cached;
    }
    std::optional<FontCandidate> found;
    if (emoji) {
        found =
            first_font_covering(collection, {FamilyListEntry::by_generic(GenericFamily::Emoji)}, format, c);
    }
    if (!found) {
        std::uint32_t script = script_tag_of(c);
        if (!is_weak_script(script)) {
            auto locale = fallback_locale(format.language, script);
            FallbackKey key{script, locale, !locale.has_value(), true};
            std::vector<FamilyListEntry> families;
            for (auto id : script_fallback_families(collection, key))
                families.push_back(FamilyListEntry::by_id(id));
            for (auto id :
                 script_fallback_families(collection, FallbackKey{kScriptHan, std::nullopt, true, true})) {
                families.push_back(FamilyListEntry::by_id(id));
            }
            found = first_font_covering(collection, families, format, c);
        }
    }
    if (!found) found = first_font_covering(collection, symbol_fallback_list(), format, c);
    FontHandle handle = found ? load_font(collection, *found) : nullptr;
    fallback_cache_put(collection, c, emoji, format.language, weight, format.font.italic, handle);
    return handle;
}

// Whether shaping "a" with smcp gives another glyph than without.
bool has_real_small_caps(const FontHandle& font) {
    ShapeParams params;
    params.script = kScriptLatin;
    params.scale = 12.0f / font->metrics.units_per_em;
    auto plain = shape_text("a", 0, 1, *font->face, 12.0f, params, 0);
    params.features.push_back({make_tag("smcp"), 1});
    auto small = shape_text("a", 0, 1, *font->face, 12.0f, params, 0);
    if (small.empty()) return false;
    if (plain.empty()) return true;
    return small.front().glyph != plain.front().glyph;
}

}  // namespace

std::vector<StyledRun> paragraph_spans(const ParagraphInput& paragraph) {
    const std::string& text = paragraph.text;
    std::vector<StyledRun> spans;
    for (const auto& run : paragraph.spans) {
        std::uint64_t end = std::min<std::uint64_t>(run.end, text.size());
        std::uint64_t previous = spans.empty() ? 0 : spans.back().end;
        bool keep_first_empty = text.empty() && spans.empty();
        if (end <= previous && !keep_first_empty) continue;
        spans.push_back(StyledRun{next_char_boundary(text, end), run.style});
    }
    if (spans.empty()) {
        spans.push_back(StyledRun{text.size(), layout::model::default_text_format()});
        return spans;
    }
    spans.back().end = text.size();
    return spans;
}

namespace {

// An object in the text is drawn by its frame: its glyphs stand only for its width.
void stand_in_for_object(ShapedRun& shaped, float width) {
    width = std::isfinite(width) ? std::clamp(width, 0.0f, 100000.0f) : 0.0f;
    for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
        ShapedGlyph& g = shaped.glyphs[i];
        bool first_of_cluster = i == 0 || shaped.glyphs[i - 1].cluster != g.cluster;
        g.glyph = kNoGlyph;
        g.x_offset = 0.0f;
        g.y_offset = 0.0f;
        g.x_advance = first_of_cluster ? width : 0.0f;
    }
}

// Each glyph's advance lands after its cluster's first byte; a running sum then gives the pen.
void sum_pen_positions(ShapedParagraph& result) {
    const std::string& text = result.text;
    result.positions.assign(text.size() + 1, 0.0f);
    for (const auto& run : result.runs) {
        for (const auto& g : run.glyphs) {
            if (g.cluster < text.size()) result.positions[g.cluster + 1] += g.x_advance;
        }
    }
    for (std::size_t i = 1; i <= text.size(); ++i) result.positions[i] += result.positions[i - 1];
}

// Extends `run` over the one-byte ASCII clusters after boundary `b` that the per-cluster steps would join
// to it: such a character is no emoji, its coverage is known, and a letter's script is the run's (weak
// ones take the run's). Returns the boundary index of the last cluster taken.
std::size_t join_ascii_that_follows(PendingRun& run, std::size_t b, const std::vector<std::size_t>& bounds,
                                    const std::string& text, const std::vector<std::uint8_t>& levels,
                                    const std::array<std::int8_t, 128>& covered, std::uint64_t span_end,
                                    bool letter_caps) {
    while (b + 2 < bounds.size()) {
        const std::size_t next = bounds[b + 1];
        const auto byte = static_cast<unsigned char>(text[next]);
        if (bounds[b + 2] != next + 1 || byte >= 0x80 || next >= span_end || covered[byte] != 1 ||
            levels[next] != run.level)
            break;
        const bool ascii_letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        if ((ascii_letter && run.script != kScriptLatin) || (ascii_letter && letter_caps)) break;
        run.end = next + 1;
        ++b;
    }
    return b;
}

}  // namespace

ShapedParagraph shape_paragraph(const ParagraphInput& paragraph, FontCollection& collection) {
    // Placed glyphs and carets hold 32-bit offsets into the paragraph.
    if (paragraph.text.size() > std::numeric_limits<std::uint32_t>::max())
        base::fatal("a paragraph's text is shorter than 4 GiB");
    ShapedParagraph result;
    result.text = paragraph.text;
    result.spans = paragraph_spans(paragraph);
    const std::string& text = result.text;
    BidiLevels bidi = bidi_levels(text, paragraph.style.direction);
    result.base_level = bidi.base_level;

    std::vector<FontHandle> span_fonts;
    span_fonts.reserve(result.spans.size());
    for (const auto& span : result.spans) span_fonts.push_back(find_font(collection, span.style));
    std::vector<std::optional<bool>> span_font_colour(result.spans.size());
    // Whether each span's font maps an ASCII character, learnt on first sight: most text is ASCII.
    std::vector<std::array<std::int8_t, 128>> ascii_coverage(result.spans.size());
    for (auto& table : ascii_coverage) table.fill(-1);

    SmallCapsSupport small_caps;
    std::vector<PendingRun> pending;
    std::vector<std::size_t> bounds = grapheme_boundaries(text);
    std::size_t span = 0;
    std::uint32_t previous_script = kScriptLatin;
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
        std::size_t start = bounds[b];
        std::size_t end = bounds[b + 1];
        if (end <= start) continue;
        while (span + 1 < result.spans.size() && result.spans[span].end <= start) ++span;
        const TextFormat& format = result.spans[span].style;
        char32_t c = decode_utf8(text, start).ch;

        std::uint32_t script = script_tag_of(c);
        if (is_weak_script(script)) script = previous_script;
        previous_script = script;

        bool emoji = c >= 0x80 || end - start > 1
                         ? is_emoji_cluster(std::string_view(text).substr(start, end - start))
                         : false;
        const FontHandle& span_font = span_fonts[span];
        bool keep = false;
        if (span_font) {
            if (emoji) {
                auto& colour = span_font_colour[span];
                if (!colour) colour = has_color_glyphs(span_font);
                keep = *colour && glyph_for_char(span_font, c).has_value();
            } else if (c < 0x80) {
                std::int8_t& known = ascii_coverage[span][c];
                if (known < 0)
                    known = is_invisible_for_fallback(c) || glyph_for_char(span_font, c).has_value();
                keep = known != 0;
            } else {
                keep = is_invisible_for_fallback(c) || glyph_for_char(span_font, c).has_value();
            }
        }
        // Only a fallback needs a handle of its own; the span's font is referred to, never copied.
        FontHandle fallback;
        const FontHandle* font = &span_font;
        if (!keep) {
            fallback = fallback_font(collection, format, c, emoji);
            if (fallback) font = &fallback;
        }

        bool synthetic = false;
        if (*font && (format.caps == Caps::SmallCaps || format.caps == Caps::AllSmallCaps)) {
            bool wanted = format.caps == Caps::SmallCaps ? is_lowercase_letter(c) : is_letter(c);
            if (wanted) {
                auto key = std::pair{(*font)->source_id, (*font)->face_index};
                auto known = small_caps.find(key);
                if (known == small_caps.end())
                    known = small_caps.emplace(key, has_real_small_caps(*font)).first;
                synthetic = !known->second;
            }
        }

        std::uint8_t level = bidi.levels[start];
        bool joined = false;
        if (!pending.empty()) {
            PendingRun& last = pending.back();
            if (last.level == level && last.synthetic_small_caps == synthetic && last.span == span &&
                last.script == script && same_font(last.font, *font)) {
                last.end = end;
                joined = true;
            }
        }
        if (!joined) pending.push_back(PendingRun{start, end, span, *font, script, level, synthetic});
        if (font != &span_font || synthetic) continue;
        // What follows in the span's own font, one ASCII byte a cluster at the same level, joins this run
        // as the steps above would have it join.
        b = join_ascii_that_follows(pending.back(), b, bounds, text, bidi.levels, ascii_coverage[span],
                                    result.spans[span].end,
                                    format.caps == Caps::SmallCaps || format.caps == Caps::AllSmallCaps);
    }

    for (const auto& run : pending) {
        if (!run.font) continue;
        const TextFormat& format = result.spans[run.span].style;
        ShapedRun shaped =
            shape_run(text, run.start, run.end, run.font, format, run, small_caps, &collection.word_shapes);
        if (format.object) stand_in_for_object(shaped, format.object->first);
        result.runs.push_back(std::move(shaped));
    }
    if (result.runs.empty() && span_fonts.front()) {
        PendingRun whole{0, text.size(), 0, span_fonts.front(), kScriptLatin, result.base_level, false};
        result.runs.push_back(shape_run(text, 0, text.size(), span_fonts.front(), result.spans.front().style,
                                        whole, small_caps));
    }

    sum_pen_positions(result);
    return result;
}

}  // namespace text_engine

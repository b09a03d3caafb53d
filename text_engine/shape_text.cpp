#include "text_engine/shape_text.hpp"
#include "base/utf8.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>

#include "text_engine/unicode_text.hpp"
#include "text_engine/word_shapes.hpp"

namespace text_engine {
namespace {

bool is_boundary(std::string_view text, std::size_t offset) {
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// The full upper-case mapping of one character, without context.
void append_upper(std::string& out, char32_t ch, bool turkic) {
    if (turkic && ch == U'i') {
        base::utf8::append(out, 0x0130);
        return;
    }
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch));
        return;
    }
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, static_cast<UChar32>(ch));
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToUpper(mapped, 8, source, source_length, "", &status);
    if (U_FAILURE(status) || length <= 0 || length > 8) {
        base::utf8::append(out, ch);
        return;
    }
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(mapped, i, length, c);
        base::utf8::append(out, static_cast<char32_t>(c));
    }
}

bool is_zero_width_control(char32_t ch) {
    switch (ch) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x00AD:
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0x2028:
        case 0x2029:
        case 0xFEFF:
            return true;
        default:
            return false;
    }
}

hb_buffer_t* thread_buffer() {
    thread_local struct Holder {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Holder() { hb_buffer_destroy(buffer); }
    } holder;
    return holder.buffer;
}

bool reads_point_size(const FontFace& instance) {
    return instance.has_tables() && !instance.table(make_tag("trak")).empty();
}

}  // namespace

std::uint32_t normalise_script_tag(std::uint32_t tag) {
    std::array<char, 4> c{static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                          static_cast<char>(tag >> 8), static_cast<char>(tag)};
    for (std::size_t i = 0; i < 4; ++i) {
        char ch = c[i];
        bool upper = ch >= 'A' && ch <= 'Z';
        bool lower = ch >= 'a' && ch <= 'z';
        if (!upper && !lower) return make_tag("Zzzz");
        if (i == 0 && lower) c[i] = static_cast<char>(ch - 'a' + 'A');
        if (i > 0 && upper) c[i] = static_cast<char>(ch - 'A' + 'a');
    }
    std::uint32_t t = make_tag(c[0], c[1], c[2], c[3]);
    struct Alias {
        std::uint32_t from;
        std::uint32_t to;
    };
    static constexpr Alias kAliases[] = {
        {make_tag("Aran"), make_tag("Arab")}, {make_tag("Cyrs"), make_tag("Cyrl")},
        {make_tag("Geok"), make_tag("Geor")}, {make_tag("Hans"), make_tag("Hani")},
        {make_tag("Hant"), make_tag("Hani")}, {make_tag("Jamo"), make_tag("Hang")},
        {make_tag("Latf"), make_tag("Latn")}, {make_tag("Latg"), make_tag("Latn")},
        {make_tag("Syre"), make_tag("Syrc")}, {make_tag("Syrj"), make_tag("Syrc")},
        {make_tag("Syrn"), make_tag("Syrc")},
    };
    for (const auto& alias : kAliases) {
        if (alias.from == t) return alias.to;
    }
    return t;
}

namespace {

// Direction, script and language of the buffer, then the shaper's plan run on it.
bool run_shaper(hb_buffer_t* buffer, const FontFace& instance, float point_size, const ShapeParams& params,
                std::uint8_t level) {
    hb_buffer_set_direction(buffer, (level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (params.script != 0) {
        hb_buffer_set_script(buffer, hb_script_from_iso15924_tag(normalise_script_tag(params.script)));
    }
    if (params.language) {
        std::string language = *params.language;
        for (auto& ch : language) {
            if (ch == '_') ch = '-';
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        }
        hb_buffer_set_language(buffer,
                               hb_language_from_string(language.c_str(), static_cast<int>(language.size())));
    }
    hb_buffer_guess_segment_properties(buffer);

    std::vector<hb_feature_t> features;
    features.reserve(params.features.size());
    for (const auto& f : params.features) features.push_back({f.tag, f.value, f.start, f.end});

    hb_font_t* font = instance.hb_font();
    hb_font_t* sized = nullptr;
    if (reads_point_size(instance)) {
        // Only tracking tables read the point size; other fonts share one font object.
        sized = hb_font_create_sub_font(font);
        hb_font_set_ptem(sized, point_size);
        font = sized;
    }
    hb_segment_properties_t props;
    hb_buffer_get_segment_properties(buffer, &props);
    std::span<const int> coords = instance.coords();
    hb_shape_plan_t* plan = hb_shape_plan_create_cached2(
        instance.hb_face(), &props, features.data(), static_cast<unsigned>(features.size()), coords.data(),
        static_cast<unsigned>(coords.size()), nullptr);
    bool ok =
        hb_shape_plan_execute(plan, font, buffer, features.data(), static_cast<unsigned>(features.size()));
    hb_shape_plan_destroy(plan);
    if (sized != nullptr) hb_font_destroy(sized);
    return ok;
}

// One glyph of the shaper in points, at a cluster of the whole text. Made in its caller: a glyph handed
// back through memory and then copied whole into the list waits on its field-by-field stores.
[[gnu::always_inline]] inline ShapedGlyph converted(std::string_view text, std::size_t cluster,
                                                    std::uint32_t glyph, std::int32_t x_advance,
                                                    std::int32_t x_offset, std::int32_t y_offset,
                                                    bool unsafe_to_break, const ShapeParams& params) {
    const float sx = params.scale * params.h_scale;
    ShapedGlyph g;
    g.cluster = cluster;
    g.glyph = glyph;
    g.x_advance = static_cast<float>(x_advance) * sx;
    g.x_offset = static_cast<float>(x_offset) * sx;
    g.y_offset = -static_cast<float>(y_offset) * params.scale;
    g.unsafe_to_break = unsafe_to_break;
    if (cluster < text.size()) {
        // Only these lead bytes can start one of the zero-width characters.
        auto lead = static_cast<unsigned char>(text[cluster]);
        bool candidate = (lead >= 0x0A && lead <= 0x0D) || lead == 0xC2 || lead == 0xE2 || lead == 0xEF;
        if (candidate && is_zero_width_control(decode_utf8(text, cluster).ch)) g.x_advance = 0.0f;
    }
    return g;
}

void add_tracking(std::vector<ShapedGlyph>& glyphs, const ShapeParams& params) {
    if (params.tracking == 0.0f) return;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        bool last_of_cluster = k + 1 == glyphs.size() || glyphs[k + 1].cluster != glyphs[k].cluster;
        if (last_of_cluster && glyphs[k].x_advance > 0.0f) glyphs[k].x_advance += params.tracking;
    }
}

// Left-to-right Latin text keeps its context out of the shaper, so a piece between spaces shapes the
// same wherever it stands, unless the font's rules reach across the space (spaces_part_words).
bool shapes_by_words(const FontFace& instance, const ShapeParams& params, std::uint8_t level) {
    if (params.uppercase || level % 2 != 0 || params.script != kScriptLatin || reads_point_size(instance))
        return false;
    return std::all_of(params.features.begin(), params.features.end(),
                       [](const FeatureSetting& f) { return f.start == 0 && f.end == 0xFFFFFFFF; });
}

// The settings that decide a piece's glyphs besides its font and text.
void append_signature(std::string& key, const ShapeParams& params) {
    auto put = [&key](std::uint32_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(params.script);
    put(static_cast<std::uint32_t>(params.features.size()));
    for (const auto& f : params.features) {
        put(f.tag);
        put(f.value);
    }
    if (params.language) key += *params.language;
    key.push_back('\0');
}

// The glyphs of a piece, shaped after a space when `after_space`, with clusters from the piece's start.
WordShapeCache::Piece shape_piece(std::string_view piece, bool after_space, const FontFace& instance,
                                  float point_size, const ShapeParams& params, std::uint8_t level,
                                  WordShapeCache::Glyphs& glyphs) {
    WordShapeCache::Piece out;
    glyphs.clear();
    thread_local std::string padded;
    padded.clear();
    if (after_space) padded.push_back(' ');
    padded.append(piece);
    const std::uint32_t lead = after_space ? 1 : 0;
    hb_buffer_t* buffer = thread_buffer();
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_DEFAULT);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    hb_buffer_add_utf8(buffer, padded.data(), static_cast<int>(padded.size()), 0,
                       static_cast<int>(padded.size()));
    if (!run_shaper(buffer, instance, point_size, params, level)) return out;
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned k = 0; k < count; ++k) {
        if (infos[k].cluster < lead) {
            out.space_advance =
                positions[k].x_advance - hb_font_get_glyph_h_advance(instance.hb_font(), infos[k].codepoint);
            out.space_x_offset = positions[k].x_offset;
            out.space_y_offset = positions[k].y_offset;
            continue;
        }
        const bool unsafe = (hb_glyph_info_get_glyph_flags(&infos[k]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
        glyphs.push_back({infos[k].codepoint, infos[k].cluster - lead, positions[k].x_advance,
                          positions[k].x_offset, positions[k].y_offset, unsafe});
    }
    return out;
}

// The run's glyphs put together from pieces that end after a space before an ASCII character; false
// (and no glyphs) when the font's rules reach across spaces.
bool shape_by_words(std::string_view text, std::size_t start, std::size_t end, const FontFace& instance,
                    float point_size, const ShapeParams& params, std::uint8_t level, WordShapeCache& cache,
                    std::vector<ShapedGlyph>& glyphs) {
    if (end > 0xFFFFFFFF) return false;
    thread_local std::string key;
    key.clear();
    append_signature(key, params);
    WordShapeCache::Words* words = cache.font_words(instance.hb_font(), key);
    if (words == nullptr) return false;
    thread_local WordShapeCache::Glyphs made;
    // The last glyph waits in shaper units: kerning with the next piece may still move it.
    std::optional<WordShapeCache::Glyph> last;
    auto put = [&](const WordShapeCache::Glyph& g) {
        glyphs.push_back(converted(text, g.cluster, g.glyph, g.x_advance, g.x_offset, g.y_offset,
                                   g.unsafe_to_break, params));
    };
    glyphs.reserve(end - start);
    for (std::size_t p = start; p < end;) {
        std::size_t q = p;
        for (;;) {
            while (q < end && text[q] != ' ') ++q;
            while (q < end && text[q] == ' ') ++q;
            if (q == end || static_cast<unsigned char>(text[q]) < 0x80) break;
        }
        const std::string_view piece = text.substr(p, q - p);
        const bool after_space = p != start;
        key.clear();
        key.push_back(after_space ? ' ' : '\0');
        key.append(piece);
        const std::uint64_t hash = WordShapeCache::Words::hash(key);
        const WordShapeCache::Piece* shaped = words->find(key, hash);
        if (shaped == nullptr) {
            const WordShapeCache::Piece piece_made =
                shape_piece(piece, after_space, instance, point_size, params, level, made);
            shaped = &words->add(key, hash, piece_made, made);
        }
        const std::span<const WordShapeCache::Glyph> piece_glyphs = words->glyphs(*shaped);
        if (last && after_space) {
            last->x_advance += shaped->space_advance;
            last->x_offset += shaped->space_x_offset;
            last->y_offset += shaped->space_y_offset;
        }
        if (last && !piece_glyphs.empty()) {
            put(*last);
            last.reset();
        }
        for (std::size_t i = 0; i < piece_glyphs.size(); ++i) {
            WordShapeCache::Glyph g = piece_glyphs[i];
            g.cluster += static_cast<std::uint32_t>(p);
            if (i + 1 < piece_glyphs.size()) {
                put(g);
            } else {
                last = g;
            }
        }
        p = q;
    }
    if (last) put(*last);
    return true;
}

}  // namespace

std::vector<ShapedGlyph> shape_text(std::string_view text, std::size_t start, std::size_t end,
                                    const FontFace& instance, float point_size, const ShapeParams& params,
                                    std::uint8_t level, WordShapeCache* words) {
    std::vector<ShapedGlyph> glyphs;
    if (start > end || end > text.size() || !is_boundary(text, start) || !is_boundary(text, end))
        return glyphs;
    if (start == end) return glyphs;
    if (words != nullptr && shapes_by_words(instance, params, level) &&
        shape_by_words(text, start, end, instance, point_size, params, level, *words, glyphs)) {
        add_tracking(glyphs, params);
        return glyphs;
    }

    hb_buffer_t* buffer = thread_buffer();
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_DEFAULT);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);

    std::string upper;
    std::vector<std::uint32_t> byte_map;
    std::size_t cluster_base = start;  // what a shaper cluster is relative to
    if (params.uppercase) {
        bool turkic =
            params.language && params.language->size() >= 2 &&
            (params.language->compare(0, 2, "tr") == 0 || params.language->compare(0, 2, "az") == 0);
        for (std::size_t i = start; i < end;) {
            DecodedChar d = decode_utf8(text, i);
            append_upper(upper, d.ch, turkic);
            byte_map.resize(upper.size(), static_cast<std::uint32_t>(i - start));
            i += d.length;
        }
        hb_buffer_add_utf8(buffer, upper.data(), static_cast<int>(upper.size()), 0,
                           static_cast<int>(upper.size()));
    } else {
        std::size_t context_start = start;
        for (int n = 0; n < 16 && context_start > 0; ++n) {
            --context_start;
            while (context_start > 0 && !is_boundary(text, context_start)) --context_start;
        }
        std::size_t context_end = end;
        for (int n = 0; n < 16 && context_end < text.size(); ++n) {
            context_end += decode_utf8(text, context_end).length;
        }
        context_end = std::min(context_end, text.size());
        cluster_base = context_start;
        hb_buffer_add_utf8(buffer, text.data() + context_start, static_cast<int>(context_end - context_start),
                           static_cast<unsigned>(start - context_start), static_cast<int>(end - start));
    }
    if (!run_shaper(buffer, instance, point_size, params, level)) return glyphs;

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    glyphs.resize(count);
    for (unsigned k = 0; k < count; ++k) {
        std::size_t cluster = infos[k].cluster;
        if (params.uppercase) {
            cluster = start + (cluster < byte_map.size() ? byte_map[cluster] : 0);
        } else {
            cluster += cluster_base;
        }
        glyphs[k] = converted(text, cluster, infos[k].codepoint, positions[k].x_advance,
                              positions[k].x_offset, positions[k].y_offset,
                              (hb_glyph_info_get_glyph_flags(&infos[k]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0,
                              params);
    }
    add_tracking(glyphs, params);
    return glyphs;
}

}  // namespace text_engine

#include "gui/text_system.hpp"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <algorithm>
#include <cmath>
#include FT_FREETYPE_H
#include <fmt/format.h>
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb.h>

#include "gui/font_face.hpp"

namespace gui {

namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6";
constexpr std::size_t cache_limit = 20000;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string font_key(const Font& font) {
    std::string key;
    if (font.families) {
        for (const auto& f : *font.families) key += f + ",";
    }
    return key + fmt::format("{}|{}", font.weight, font.italic ? 1 : 0);
}

// Code points with the byte offset where each starts; bad bytes become U+FFFD.
std::vector<std::pair<char32_t, std::size_t>> decode(std::string_view text) {
    std::vector<std::pair<char32_t, std::size_t>> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + length > text.size()) length = 1;
        char32_t cp = length == 1 ? (c < 0x80 ? c : 0xFFFD) : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                cp = 0xFFFD;
                length = k;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.emplace_back(cp, i);
        i += length;
    }
    return out;
}

bool has_glyph(const FontFace& face, char32_t ch) {
    return FT_Get_Char_Index(face.ft, ch) != 0;
}

int fc_slant(bool italic) {
    return italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
}

}  // namespace

FontFace::~FontFace() {
    if (cairo) cairo_font_face_destroy(cairo);
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
}

std::shared_ptr<TextSystem> TextSystem::create(const std::optional<std::filesystem::path>& fontconfig_file) {
    FcConfig* config = nullptr;
    if (fontconfig_file) {
        config = FcConfigCreate();
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontconfig_file->c_str()),
                                  FcTrue) ||
            !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            return nullptr;
        }
    } else {
        config = FcInitLoadConfigAndFonts();
    }
    return std::shared_ptr<TextSystem>(new TextSystem(config));
}

TextSystem::TextSystem(FcConfig* config) : config_(config) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    freetype_ = library;
}

TextSystem::~TextSystem() {
    shaped_.clear();
    fallbacks_.clear();
    family_faces_.clear();
    faces_.clear();
    FT_Done_FreeType(static_cast<FT_Library>(freetype_));
    if (config_) FcConfigDestroy(config_);
}

std::shared_ptr<FontFace> TextSystem::open_face(const std::string& path, int index) {
    const auto key = std::make_pair(path, index);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    FT_Face ft = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(freetype_), path.c_str(), index, &ft) != 0) return nullptr;
    auto face = std::make_shared<FontFace>();
    face->ft = ft;
    hb_face_t* hb_face = hb_ft_face_create_referenced(ft);
    face->hb = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    face->cairo = cairo_ft_font_face_create_for_ft_face(ft, 0);
    face->family = ft->family_name ? ft->family_name : "";
    if (ft->units_per_EM > 0) {
        face->ascender = static_cast<float>(ft->ascender) / ft->units_per_EM;
        face->descender = -static_cast<float>(ft->descender) / ft->units_per_EM;
    }
    faces_[key] = face;
    return face;
}

std::vector<std::shared_ptr<FontFace>> TextSystem::faces_for(const Font& font) {
    const std::string key = font_key(font);
    if (auto it = family_faces_.find(key); it != family_faces_.end()) return it->second;
    std::vector<std::shared_ptr<FontFace>> faces;
    std::shared_ptr<FontFace> substitute;
    const std::vector<std::string> families = font.families ? *font.families : std::vector<std::string>{};
    for (const auto& family : families) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(font.weight));
        FcPatternAddInteger(pattern, FC_SLANT, fc_slant(font.italic));
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcChar8* matched_family = nullptr;
        int index = 0;
        FcPatternGetString(match, FC_FILE, 0, &file);
        FcPatternGetString(match, FC_FAMILY, 0, &matched_family);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (file) {
            auto face = open_face(reinterpret_cast<const char*>(file), index);
            const bool same_family =
                matched_family && lower(reinterpret_cast<const char*>(matched_family)) == lower(family);
            if (face && same_family) faces.push_back(face);
            if (face && !substitute) substitute = face;
        }
        FcPatternDestroy(match);
    }
    // Text never resolves to nothing: what fontconfig offered for the first family stands in.
    if (faces.empty() && substitute) faces.push_back(substitute);
    if (faces.empty()) {
        Font fallback{
            std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"sans-serif"}),
            font.weight, font.italic};
        if (!font.families || *font.families != *fallback.families) faces = faces_for(fallback);
    }
    family_faces_[key] = faces;
    return faces;
}

std::shared_ptr<FontFace> TextSystem::fallback_for(const Font& font, char32_t ch) {
    const std::string key = fmt::format("{}|{}|{}", static_cast<std::uint32_t>(ch), font.weight, font.italic);
    if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second;
    std::shared_ptr<FontFace> face;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, ch);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(font.weight));
    FcPatternAddInteger(pattern, FC_SLANT, fc_slant(font.italic));
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* set = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont && !face; ++i) {
            FcCharSet* fonts_chars = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &fonts_chars) != FcResultMatch ||
                !FcCharSetHasChar(fonts_chars, ch)) {
                continue;
            }
            FcChar8* file = nullptr;
            int index = 0;
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            if (file) face = open_face(reinterpret_cast<const char*>(file), index);
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    fallbacks_[key] = face;
    return face;
}

std::string TextSystem::resolved_family(const Font& font, char32_t ch) {
    for (const auto& face : faces_for(font)) {
        if (has_glyph(*face, ch)) return face->family;
    }
    if (auto face = fallback_for(font, ch)) return face->family;
    return "";
}

ShapedLine TextSystem::shape_line(std::string_view text, const Font& font, float size) {
    std::string key = font_key(font);
    key += fmt::format("|{}|", size);
    key += text;
    if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;

    ShapedLine line;
    line.text = std::string(text);
    const auto faces = faces_for(font);
    if (faces.empty()) return line;
    line.ascent = faces.front()->ascender * size;
    line.descent = faces.front()->descender * size;
    const auto chars = decode(text);
    // Runs of characters that one face serves.
    std::vector<std::pair<std::shared_ptr<FontFace>, std::pair<std::size_t, std::size_t>>> runs;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t ch = chars[i].first;
        std::shared_ptr<FontFace> face;
        for (const auto& candidate : faces) {
            if (has_glyph(*candidate, ch)) {
                face = candidate;
                break;
            }
        }
        if (!face && ch > 0x20) face = fallback_for(font, ch);
        if (!face) face = faces.front();
        const std::size_t start = chars[i].second;
        const std::size_t end = i + 1 < chars.size() ? chars[i + 1].second : text.size();
        if (!runs.empty() && runs.back().first == face) {
            runs.back().second.second = end;
        } else {
            runs.push_back({face, {start, end}});
        }
    }
    float pen = 0;
    hb_buffer_t* buffer = hb_buffer_create();
    for (const auto& [face, range] : runs) {
        hb_buffer_reset(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()),
                           static_cast<unsigned>(range.first), static_cast<int>(range.second - range.first));
        hb_buffer_guess_segment_properties(buffer);
        const int scale = static_cast<int>(std::lround(size * 64));
        hb_font_set_scale(face->hb, scale, scale);
        hb_shape(face->hb, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        ShapedRun run;
        run.face = face;
        run.glyphs.reserve(count);
        for (unsigned g = 0; g < count; ++g) {
            run.glyphs.push_back(
                {infos[g].codepoint, pen + positions[g].x_offset / 64.0f, -positions[g].y_offset / 64.0f});
            pen += positions[g].x_advance / 64.0f;
        }
        line.runs.push_back(std::move(run));
    }
    hb_buffer_destroy(buffer);
    line.width = pen;
    if (shaped_.size() > cache_limit) shaped_.clear();
    shaped_[key] = line;
    return line;
}

float TextSystem::line_width(std::string_view text, const Font& font, float size) {
    std::string key = font_key(font);
    key += fmt::format("|{}|", size);
    key += text;
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    const float width = shape_line(text, font, size).width;
    if (widths_.size() > cache_limit) widths_.clear();
    widths_[key] = width;
    return width;
}

ShapedLine TextSystem::truncate(std::string_view text, const Font& font, float size, float width) {
    if (line_width(text, font, size) <= width) return shape_line(text, font, size);
    const auto chars = decode(text);
    // The longest prefix that fits with the ellipsis after it.
    std::size_t low = 0, high = chars.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        std::string candidate(text.substr(0, mid < chars.size() ? chars[mid].second : text.size()));
        while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
        if (line_width(candidate + std::string(ellipsis), font, size) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    std::string prefix(text.substr(0, low < chars.size() ? chars[low].second : text.size()));
    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    return shape_line(prefix + std::string(ellipsis), font, size);
}

TextLayout TextSystem::layout(std::string_view text, const TextStyle& style, std::optional<float> wrap_width,
                              float rem) {
    const Font font{style.families, style.weight, style.italic};
    const float size = style.size;
    TextLayout out;
    out.line_height = style.line_height_px(rem);
    std::vector<std::string> lines;
    std::size_t clamp_from = std::string::npos;  // text dropped by the clamp starts here
    std::vector<std::string_view> paragraphs;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        paragraphs.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const bool wraps = wrap_width && !style.no_wrap;
    const float space = line_width(" ", font, size);
    for (std::string_view paragraph : paragraphs) {
        if (!wraps) {
            lines.emplace_back(paragraph);
            continue;
        }
        std::string line;
        float line_w = 0;
        std::size_t start = 0;
        while (start <= paragraph.size()) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string_view::npos) end = paragraph.size();
            const std::string_view word = paragraph.substr(start, end - start);
            const float word_w = line_width(word, font, size);
            if (line.empty()) {
                line = std::string(word);
                line_w = word_w;
            } else if (line_w + space + word_w <= *wrap_width + 0.01f) {
                line += " ";
                line += word;
                line_w += space + word_w;
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
                line_w = word_w;
            }
            start = end + 1;
        }
        lines.push_back(std::move(line));
    }
    std::string clamped_tail;
    if (style.line_clamp > 0 && lines.size() > static_cast<std::size_t>(style.line_clamp)) {
        clamp_from = static_cast<std::size_t>(style.line_clamp);
        for (std::size_t i = clamp_from - 1; i < lines.size(); ++i) {
            if (!clamped_tail.empty()) clamped_tail += " ";
            clamped_tail += lines[i];
        }
        lines.resize(clamp_from);
    }
    float y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ShapedLine shaped;
        const bool last = i + 1 == lines.size();
        if (last && clamp_from != std::string::npos && wrap_width) {
            shaped = truncate(clamped_tail, font, size, *wrap_width);
        } else if (style.ellipsis && wrap_width) {
            shaped = truncate(lines[i], font, size, *wrap_width);
        } else {
            shaped = shape_line(lines[i], font, size);
        }
        out.size.width = std::max(out.size.width, shaped.width);
        out.lines.push_back({std::move(shaped), y});
        y += out.line_height;
    }
    out.size.height = y;
    return out;
}

}  // namespace gui

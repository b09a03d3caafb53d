#include "gui/text_system.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "gui/drawing_font.hpp"
#include "text_engine/break_items.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/line_breaking.hpp"
#include "text_engine/shape_paragraph.hpp"
#include "text_engine/unicode_text.hpp"

namespace gui {

namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6";
constexpr std::size_t cache_limit = 20000;

template <typename T>
void append_bytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Cache keys are built per call on the hot path, so raw bytes rather than formatted numbers, written
// into a buffer that is reused: a lookup that hits allocates nothing.
void append_font_key(std::string& key, const Font& font) {
    if (font.families) {
        for (const auto& f : *font.families) {
            key += f;
            key += '\x1f';
        }
    }
    append_bytes(key, font.weight);
    key += font.italic ? 'i' : 'r';
}

std::string font_key(const Font& font) {
    std::string key;
    append_font_key(key, font);
    return key;
}

const std::string& shape_key(std::string& key, std::string_view text, const Font& font, float size) {
    key.clear();
    append_font_key(key, font);
    append_bytes(key, size);
    key += text;
    return key;
}

std::string utf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::optional<text_engine::GenericFamily> generic_family(std::string_view name) {
    using text_engine::GenericFamily;
    static constexpr std::array<std::pair<std::string_view, GenericFamily>, 8> generics{{
        {"serif", GenericFamily::Serif},
        {"sans-serif", GenericFamily::SansSerif},
        {"monospace", GenericFamily::Monospace},
        {"cursive", GenericFamily::Cursive},
        {"fantasy", GenericFamily::Fantasy},
        {"system-ui", GenericFamily::SystemUi},
        {"emoji", GenericFamily::Emoji},
        {"math", GenericFamily::Math},
    }};
    for (const auto& [generic, kind] : generics) {
        if (text_engine::lower_family_name(name) == generic) return kind;
    }
    return std::nullopt;
}

// The faces a fontconfig file lists, as the text engine's scan takes them.
std::optional<std::vector<text_engine::ListedFace>> listed_faces(FcConfig* config) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) return std::nullopt;
    std::vector<text_engine::ListedFace> listed;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        // Named instances of a variable font share its face, which is listed too.
        if ((index >> 16) != 0) continue;
        text_engine::ListedFace face;
        face.path = reinterpret_cast<const char*>(file);
        face.index = static_cast<std::uint32_t>(index & 0xFFFF);
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            face.family = std::string(reinterpret_cast<const char*>(family));
        }
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch) {
            face.charset = FcCharSetCopy(charset);
        }
        listed.push_back(std::move(face));
    }
    FcFontSetDestroy(set);
    return listed;
}

bool is_trailing_space(char c) {
    return c == ' ' || c == '\t';
}

std::size_t trim_end(std::string_view text, std::size_t start, std::size_t end) {
    while (end > start && is_trailing_space(text[end - 1])) --end;
    return end;
}

// Runs from logical to visual order: every maximal sequence at a level or above reversed, from the
// highest level down to the lowest odd one.
std::vector<std::size_t> visual_order(const std::vector<text_engine::ShapedRun>& runs) {
    std::vector<std::size_t> order(runs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::uint8_t highest = 0, lowest_odd = 255;
    for (const auto& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level % 2) lowest_odd = std::min(lowest_odd, run.level);
    }
    for (int level = highest; level >= lowest_odd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (runs[order[i]].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && runs[order[end]].level >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace

// A family list matched against the collection: the families it has, each one's font for the weight
// and slant, and which of them serves each character seen so far.
struct TextSystem::Matched {
    std::vector<std::string> families;
    std::vector<text_engine::FontHandle> fonts;
    std::array<std::int8_t, 128> ascii{};
    std::unordered_map<char32_t, std::uint8_t> others;
    std::uint16_t weight = 400;
    bool italic = false;
};

std::shared_ptr<TextSystem> TextSystem::create(const std::optional<std::filesystem::path>& fontconfig_file) {
    auto freetype = open_freetype();
    if (!freetype) return nullptr;
    if (!fontconfig_file) {
        return std::shared_ptr<TextSystem>(new TextSystem(text_engine::scan_system_fonts(), freetype));
    }
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontconfig_file->c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    text_engine::FontScanInput input;
    input.listed = listed_faces(config);
    FcConfigDestroy(config);
    if (!input.listed) return nullptr;
    return std::shared_ptr<TextSystem>(new TextSystem(text_engine::scan_fonts(std::move(input)), freetype));
}

TextSystem::TextSystem(text_engine::FontCollection collection, std::shared_ptr<FreeTypeLibrary> freetype)
    : collection_(std::move(collection)), freetype_(std::move(freetype)) {}

TextSystem::~TextSystem() = default;

TextSystem::Matched& TextSystem::matched(const Font& font) {
    std::string key = font_key(font);
    if (auto it = matched_.find(key); it != matched_.end()) return *it->second;
    auto m = std::make_unique<Matched>();
    m->ascii.fill(-1);
    m->weight = static_cast<std::uint16_t>(std::clamp(std::lround(font.weight), 1L, 1000L));
    m->italic = font.italic;
    auto add = [&](std::uint32_t id) {
        const auto family = collection_.family(id);
        if (!family || std::find(m->families.begin(), m->families.end(), family->name) != m->families.end()) {
            return;
        }
        m->families.push_back(family->name);
    };
    for (const auto& name : font.families ? *font.families : std::vector<std::string>{}) {
        if (const auto generic = generic_family(name)) {
            for (const auto id : collection_.generic_family(*generic)) add(id);
        } else if (const auto id = collection_.resolve_family_name(name)) {
            add(*id);
        }
    }
    // A list that names nothing installed reads in the engine's default family.
    if (m->families.empty()) m->families.push_back("sans-serif");
    for (const auto& family : m->families) {
        layout::model::TextFormat format = layout::model::default_text_format();
        format.font.family = family;
        format.font.weight = m->weight;
        format.font.italic = m->italic;
        m->fonts.push_back(text_engine::find_font(collection_, format));
    }
    return *matched_.emplace(std::move(key), std::move(m)).first->second;
}

std::size_t TextSystem::family_for(Matched& m, char32_t ch) {
    if (m.fonts.size() == 1 || text_engine::is_invisible_for_fallback(ch)) return 0;
    auto serving = [&] {
        for (std::size_t i = 0; i < m.fonts.size(); ++i) {
            if (m.fonts[i] && text_engine::glyph_for_char(m.fonts[i], ch))
                return static_cast<std::uint8_t>(i);
        }
        // None of the list: the first family's span, where the engine's fallback takes over.
        return std::uint8_t{0};
    };
    if (ch < 0x80) {
        auto& known = m.ascii[ch];
        if (known < 0) known = static_cast<std::int8_t>(serving());
        return static_cast<std::size_t>(known);
    }
    auto it = m.others.find(ch);
    if (it == m.others.end()) it = m.others.emplace(ch, serving()).first;
    return it->second;
}

text_engine::ParagraphInput TextSystem::paragraph_input(std::string_view text, const Font& font, float size) {
    Matched& m = matched(font);
    text_engine::ParagraphInput input;
    input.text = std::string(text);
    auto format_of = [&](std::size_t family) {
        layout::model::TextFormat format = layout::model::default_text_format();
        format.font.family = m.families[std::min(family, m.families.size() - 1)];
        format.font.weight = m.weight;
        format.font.italic = m.italic;
        format.size = size;
        return format;
    };
    if (m.families.size() == 1) {
        input.spans.push_back({text.size(), format_of(0)});
        return input;
    }
    // Each grapheme goes to the first family of the list that has its first character.
    const auto bounds = text_engine::grapheme_boundaries(text);
    std::optional<std::size_t> current;
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
        const std::size_t family = family_for(m, text_engine::decode_utf8(text, bounds[b]).ch);
        if (current && *current == family) {
            input.spans.back().end = bounds[b + 1];
        } else {
            input.spans.push_back({bounds[b + 1], format_of(family)});
            current = family;
        }
    }
    if (input.spans.empty()) input.spans.push_back({text.size(), format_of(0)});
    return input;
}

std::shared_ptr<const DrawingFont> TextSystem::drawing_font(const text_engine::FontHandle& font) {
    if (auto it = drawing_fonts_.find(font.get()); it != drawing_fonts_.end()) return it->second;
    auto drawing = DrawingFont::create(freetype_, font);
    drawing_fonts_[font.get()] = drawing;
    return drawing;
}

std::string TextSystem::resolved_family(const Font& font, char32_t ch) {
    const auto shaped = text_engine::shape_paragraph(paragraph_input(utf8(ch), font, 14), collection_);
    for (const auto& run : shaped.runs) {
        if (run.font) return run.font->family_name;
    }
    return "";
}

ShapedLine TextSystem::shape_line(std::string_view text, const Font& font, float size) {
    if (auto it = shaped_.find(shape_key(key_, text, font, size)); it != shaped_.end()) return it->second;
    std::string key = key_;

    ShapedLine line;
    line.text = std::string(text);
    const Matched& m = matched(font);
    if (const auto& primary = m.fonts.front()) {
        line.ascent = primary->metrics.ascent / primary->metrics.units_per_em * size;
        line.descent = primary->metrics.descent / primary->metrics.units_per_em * size;
    }
    const auto shaped = text_engine::shape_paragraph(paragraph_input(text, font, size), collection_);
    float pen = 0;
    for (const std::size_t index : visual_order(shaped.runs)) {
        const auto& run = shaped.runs[index];
        ShapedRun out;
        out.face = run.font ? drawing_font(run.font) : nullptr;
        out.glyphs.reserve(run.glyphs.size());
        for (const auto& g : run.glyphs) {
            if (g.glyph != text_engine::kNoGlyph) {
                out.glyphs.push_back({g.glyph, pen + g.x_offset, g.y_offset + run.baseline_offset});
            }
            pen += g.x_advance;
        }
        if (out.face && !out.glyphs.empty()) line.runs.push_back(std::move(out));
    }
    line.width = pen;
    if (shaped_.size() > cache_limit) shaped_.clear();
    shaped_[key] = line;
    return line;
}

float TextSystem::line_width(std::string_view text, const Font& font, float size) {
    if (auto it = widths_.find(shape_key(key_, text, font, size)); it != widths_.end()) return it->second;
    std::string key = key_;
    const float width = shape_line(text, font, size).width;
    if (widths_.size() > cache_limit) widths_.clear();
    widths_[key] = width;
    return width;
}

namespace {

// First fit: break at the last opportunity that fits; a word wider than the line stays whole. Gives
// where each line after the first starts; `pos` is the x at each byte offset.
std::vector<std::size_t> first_fit_breaks(std::string_view paragraph, const std::vector<float>& pos,
                                          float width) {
    std::vector<std::size_t> breaks;
    std::size_t start = 0;
    std::size_t fits = 0;  // the last opportunity after `start`; 0 while there is none
    for (const auto& [offset, mandatory] : text_engine::line_break_opportunities(paragraph, 0)) {
        if (offset <= start || offset >= paragraph.size()) continue;
        const float w = pos[trim_end(paragraph, start, offset)] - pos[start];
        if (w > width + 0.01f && fits > start) {
            breaks.push_back(fits);
            start = fits;
        }
        fits = offset;
        if (mandatory) {
            breaks.push_back(offset);
            start = offset;
            fits = 0;
        }
    }
    if (fits > start && pos[trim_end(paragraph, start, paragraph.size())] - pos[start] > width + 0.01f)
        breaks.push_back(fits);
    return breaks;
}

}  // namespace

std::vector<std::string> TextSystem::wrap(std::string_view paragraph, const Font& font, float size,
                                          float width) {
    if (line_width(paragraph, font, size) <= width + 0.01f) return {std::string(paragraph)};
    const auto shaped = text_engine::shape_paragraph(paragraph_input(paragraph, font, size), collection_);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (const std::size_t next : first_fit_breaks(paragraph, shaped.positions, width)) {
        lines.emplace_back(paragraph.substr(start, trim_end(paragraph, start, next) - start));
        start = next;
    }
    lines.emplace_back(paragraph.substr(start, trim_end(paragraph, start, paragraph.size()) - start));
    return lines;
}

std::vector<std::size_t> TextSystem::wrap_offsets(std::string_view paragraph, const Font& font, float size,
                                                  float width) {
    const auto shaped = text_engine::shape_paragraph(paragraph_input(paragraph, font, size), collection_);
    if (shaped.positions.empty() || shaped.positions.back() <= width + 0.01f) return {};
    return first_fit_breaks(paragraph, shaped.positions, width);
}

ShapedLine TextSystem::truncate(std::string_view text, const Font& font, float size, float width) {
    if (line_width(text, font, size) <= width + 0.01f) return shape_line(text, font, size);
    const auto shaped = text_engine::shape_paragraph(paragraph_input(text, font, size), collection_);
    const float ellipsis_width = line_width(ellipsis, font, size);
    const auto bounds = text_engine::grapheme_boundaries(text);
    // The longest run of whole graphemes that fits with the ellipsis after it.
    std::size_t count = bounds.empty() ? 0 : bounds.size() - 1;
    auto prefix = [&](std::size_t graphemes) {
        const std::size_t end = graphemes < bounds.size() ? bounds[graphemes] : text.size();
        return std::string(text.substr(0, trim_end(text, 0, end)));
    };
    while (count > 0) {
        const std::string p = prefix(count);
        if (shaped.positions[p.size()] + ellipsis_width <= width) break;
        --count;
    }
    // A word is not cut where a whole one before it fits: the text ends after that word.
    const std::size_t fitting = count < bounds.size() ? bounds[count] : text.size();
    const bool inside_a_word = fitting < text.size() && !is_trailing_space(text[fitting]);
    std::size_t word_end = fitting;
    while (inside_a_word && word_end > 0 && !is_trailing_space(text[word_end - 1])) --word_end;
    word_end = trim_end(text, 0, word_end);
    if (inside_a_word && word_end > 0) {
        for (std::string_view words = text.substr(0, word_end);;) {
            ShapedLine line = shape_line(std::string(words) + std::string(ellipsis), font, size);
            const std::size_t space = words.find_last_of(" \t");
            if (line.width <= width || space == std::string_view::npos) return line;
            words = text.substr(0, trim_end(text, 0, space));
            if (words.empty()) break;
        }
    }
    // Kerning against the ellipsis can still push it over.
    for (;; --count) {
        ShapedLine line = shape_line(prefix(count) + std::string(ellipsis), font, size);
        if (line.width <= width || count == 0) return line;
    }
}

TextLayout TextSystem::layout(std::string_view text, const TextStyle& style, std::optional<float> wrap_width,
                              float rem) {
    return *shared_layout(text, style, wrap_width, rem);
}

std::shared_ptr<const TextLayout> TextSystem::shared_layout(std::string_view text, const TextStyle& style,
                                                            std::optional<float> wrap_width, float rem) {
    const Font font{style.families, style.weight, style.italic};
    std::string& key = key_;
    key.clear();
    append_font_key(key, font);
    append_bytes(key, style.size);
    append_bytes(key, style.line_height_px(rem));
    key += style.no_wrap ? 'n' : 'w';
    key += style.ellipsis ? 'e' : '-';
    append_bytes(key, style.line_clamp);
    key += wrap_width ? 'W' : '-';
    append_bytes(key, wrap_width.value_or(0.0f));
    key += text;
    if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    // Laying out measures, which reuses the buffer.
    std::string kept = key;
    auto laid_out = std::make_shared<const TextLayout>(lay_out(text, style, font, wrap_width, rem));
    if (layouts_.size() > cache_limit) layouts_.clear();
    layouts_.emplace(std::move(kept), laid_out);
    return laid_out;
}

TextLayout TextSystem::lay_out(std::string_view text, const TextStyle& style, const Font& font,
                               std::optional<float> wrap_width, float rem) {
    const float size = style.size;
    TextLayout out;
    out.line_height = style.line_height_px(rem);
    std::vector<std::string> lines;
    std::size_t clamp_from = std::string::npos;  // text dropped by the clamp starts here
    const bool wraps = wrap_width && !style.no_wrap;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (wraps) {
            for (auto& line : wrap(paragraph, font, size, *wrap_width)) lines.push_back(std::move(line));
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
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

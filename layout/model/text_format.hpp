#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/model/styles.hpp"
#include "layout/model/text_props.hpp"

namespace layout::model {

// A complete character format: every setting resolved. Floats compare numerically, so a NaN never
// equals anything and 0 equals -0.
struct TextFormat {
    FontRequest font{"Helvetica", 400, false, 100};
    float size = 12.0f;
    float tracking = 0.0f;  // thousandths of an em after each cluster
    Kerning kerning = Kerning::Metrics;
    float baseline_shift = 0.0f;  // points, positive upwards
    Position position = Position::Normal;
    Caps caps = Caps::Normal;
    bool ligatures = true;
    std::vector<Feature> features;
    std::vector<Variation> variations;
    float h_scale = 1.0f;
    float v_scale = 1.0f;
    std::optional<std::string> language;
    bool underline = false;
    bool strikethrough = false;
    bool no_break = false;
    std::uint32_t paint = 0;
    // Width and height in points of the inline object that U+FFFC stands for; never set by a style.
    std::optional<std::pair<float, float>> object;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// A complete paragraph format: the paragraph part (laid out as the style sheet's base paragraph) and
// the paragraph's own character settings.
struct ParaFormat {
    ParaStyle paragraph;
    TextFormat character;

    friend bool operator==(const ParaFormat&, const ParaFormat&) = default;
};

// Built once per process on first use and shared read-only.
const TextFormat& default_text_format();

TextFormat clone_text_format(const TextFormat& format);

// The style sheet's base character format as a text format.
TextFormat text_format_from(const CharStyle& base);

// Overlays the settings present; `font` replaces the whole request, lists replace whole lists, a null
// language clears it; `object` is never touched.
void apply_char_props(const CharProps& settings, TextFormat& format);
void apply_para_props(const ParaProps& settings, ParaStyle& paragraph);

// Setting by setting the second's when present (a null language or drop cap counts), else the first's.
CharProps merge_char_props(const CharProps& first, const CharProps& second);
ParaProps merge_para_props(const ParaProps& first, const ParaProps& second);

// The base overlaid by the character style chain of `style_id` (root first), then by `own`.
TextFormat resolve_char_format(const StyleList<CharacterStyle>& styles, const TextFormat& base,
                               const std::optional<std::string>& style_id, const CharProps& own);

// The sheet's base formats overlaid by the paragraph style chain (paragraph and character parts), then
// by the paragraph's own settings, which touch only the paragraph part.
ParaFormat resolve_para_format(const StyleSheet& sheet, const std::optional<std::string>& style_id,
                               const ParaProps& own);

// The chain of `id` in `styles`, requested style first: at most 32 styles, a cycle or a missing
// based_on ends it; of two styles with one id the first in the list is used.
template <typename StyleRange, typename Style = typename StyleRange::value_type>
std::vector<const Style*> style_chain(const StyleRange& styles, const std::optional<std::string>& id) {
    constexpr std::size_t kMaxChain = 32;
    std::vector<const Style*> chain;
    if (!id || styles.empty()) return chain;
    std::string_view current = *id;
    for (;;) {
        bool cycle = false;
        for (const Style* s : chain) {
            if (s->id == current) cycle = true;
        }
        if (cycle) break;
        const Style* found = nullptr;
        for (const auto& style : styles) {
            if (style.id == current) {
                found = &style;
                break;
            }
        }
        if (found == nullptr) break;
        chain.push_back(found);
        if (!found->based_on || chain.size() == kMaxChain) break;
        current = *found->based_on;
    }
    return chain;
}

}  // namespace layout::model

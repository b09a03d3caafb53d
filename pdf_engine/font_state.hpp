#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_engine {

// What the PDF writer reads of one font of the export's font list, made on first use.
struct FontMetrics {
    bool usable = false;          // the entry exists and its bytes are a font; nothing else is set otherwise
    std::vector<float> advances;  // font units, one per glyph id below glyph_count
    std::uint32_t glyph_count = 0;
    std::string postscript_name = "Font";
    std::array<float, 4> bbox{};  // head xMin, yMin, xMax, yMax
    float units_per_em = 16;
    float ascent = 0;
    float descent = 0;
    float cap_height = 0;
    float italic_angle = 0;
    float weight = 400;
    bool is_cff = false;
};

// Hands out glyph ids of the subset in order of first request and keeps the original ids in that order.
// The embedded subsets keep the original glyph numbering, so a new id is used only for naming the subset
// and for its order of glyphs.
class GlyphRemapper {
  public:
    // The new id of `old_id`, handed out on first request.
    std::uint16_t map(std::uint16_t old_id) {
        if (old_id < new_ids_.size() && new_ids_[old_id] != 0)
            return static_cast<std::uint16_t>(new_ids_[old_id] - 1);
        return hand_out(old_id);
    }
    // The original ids in new-id order.
    const std::vector<std::uint16_t>& old_ids() const { return old_ids_; }

  private:
    std::uint16_t hand_out(std::uint16_t old_id);

    std::vector<std::uint16_t> old_ids_;
    // By original id: the new id plus one, 0 when not handed out (every glyph of a run looks here).
    std::vector<std::uint32_t> new_ids_;
};

// The glyphs one font showed in an export.
struct FontSubset {
    GlyphRemapper remapper;
    // Original glyph id to the first non-empty cluster text seen for it (UTF-8).
    std::map<std::uint16_t, std::string> texts;
    // Which ids have a text, so that a glyph shown again costs no lookup; only a hint.
    std::vector<bool> with_text;

    bool has_text(std::uint16_t glyph) const { return glyph < with_text.size() && with_text[glyph]; }
    void add_text(std::uint16_t glyph, std::string_view text) {
        texts.try_emplace(glyph, text);
        if (glyph >= with_text.size()) with_text.resize(glyph + 1u);
        with_text[glyph] = true;
    }
};

}  // namespace pdf_engine

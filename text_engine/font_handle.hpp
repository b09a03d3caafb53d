#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "text_engine/font_face.hpp"

namespace text_engine {

// Face metrics in font units unless said; super- and subscript values are fractions of the em.
struct FaceMetrics {
    float units_per_em = 1000.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_gap = 0.0f;
    float cap_height = 0.0f;
    float x_height = 0.0f;
    float underline_position = 0.0f;
    float underline_thickness = 1.0f;
    float strikeout_position = 0.0f;
    float strikeout_thickness = 1.0f;
    float superscript_size = 0.65f;
    float superscript_offset = 0.35f;
    float subscript_size = 0.65f;
    float subscript_offset = 0.14f;
};

// A loaded face with its synthesis and metrics; immutable, shared between threads.
struct FontHandleData {
    FacePtr face;
    std::string family_name;
    std::optional<float> skew;  // degrees of a synthetic oblique
    std::uint64_t source_id = 0;
    std::uint32_t face_index = 0;
    FaceMetrics metrics;
    bool embolden = false;
};

// The reference count is atomic: handles travel to render threads with composed text.
using FontHandle = std::shared_ptr<const FontHandleData>;

FaceMetrics compute_face_metrics(const FontFace& face);

FontHandle new_font_handle(FacePtr face, std::string family_name, std::optional<float> skew,
                           std::uint64_t source_id, std::uint32_t face_index, bool embolden);

inline void release_font(FontHandle& handle) {
    handle.reset();
}

// Same face and synthesis: what makes two runs share a font.
inline bool same_font(const FontHandle& a, const FontHandle& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->source_id == b->source_id && a->face_index == b->face_index && a->embolden == b->embolden &&
           a->skew == b->skew;
}

}  // namespace text_engine

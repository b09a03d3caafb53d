#include <algorithm>
#include <cmath>
#include <optional>

#include "text_engine/font_collection.hpp"

namespace text_engine {
namespace {

// The value nearest in CSS order among `values`: for a desired value at or below `pivot`, values at or
// below it descending, then above it ascending; above `pivot` the other way round.
std::optional<float> css_pick(const std::vector<float>& values, float desired, bool look_down_first) {
    std::optional<float> down;
    std::optional<float> up;
    for (float v : values) {
        if (look_down_first ? v <= desired : v < desired) {
            if (!down || v > *down) down = v;
        } else {
            if (!up || v < *up) up = v;
        }
    }
    if (look_down_first) return down ? down : up;
    return up ? up : down;
}

std::optional<float> pick_weight(const std::vector<float>& weights, float desired) {
    if (desired >= 400.0f && desired <= 500.0f) {
        std::optional<float> in_band;
        for (float w : weights) {
            if (w >= desired && w <= 500.0f && (!in_band || w < *in_band)) in_band = w;
        }
        if (in_band) return in_band;
        std::optional<float> below;
        for (float w : weights) {
            if (w < desired && (!below || w > *below)) below = w;
        }
        if (below) return below;
        std::optional<float> above;
        for (float w : weights) {
            if (w > 500.0f && (!above || w < *above)) above = w;
        }
        return above;
    }
    return css_pick(weights, desired, desired < 400.0f);
}

int slant_rank(FontSlant slant, bool want_italic) {
    if (want_italic) {
        switch (slant) {
            case FontSlant::Italic:
                return 0;
            case FontSlant::Oblique:
                return 1;
            case FontSlant::Normal:
                return 2;
        }
    }
    switch (slant) {
        case FontSlant::Normal:
            return 0;
        case FontSlant::Oblique:
            return 1;
        case FontSlant::Italic:
            return 2;
    }
    return 3;
}

}  // namespace

std::vector<std::size_t> best_matching_fonts(const FontFamily& family, const QueryAttributes& attributes) {
    std::vector<std::size_t> set(family.fonts.size());
    for (std::size_t i = 0; i < set.size(); ++i) set[i] = i;
    if (set.empty()) return set;

    std::vector<float> widths;
    for (auto i : set) widths.push_back(family.fonts[i].info.width);
    float width = *css_pick(widths, attributes.stretch, attributes.stretch <= 1.0f);
    std::erase_if(set, [&](std::size_t i) { return family.fonts[i].info.width != width; });

    int best_rank = 3;
    for (auto i : set)
        best_rank = std::min(best_rank, slant_rank(family.fonts[i].info.style.slant, attributes.italic));
    std::erase_if(set, [&](std::size_t i) {
        return slant_rank(family.fonts[i].info.style.slant, attributes.italic) != best_rank;
    });
    FontStyle style = family.fonts[set.front()].info.style;
    std::erase_if(set, [&](std::size_t i) { return family.fonts[i].info.style != style; });

    std::vector<float> weights;
    for (auto i : set) weights.push_back(family.fonts[i].info.weight);
    float weight = *pick_weight(weights, attributes.weight);
    std::erase_if(set, [&](std::size_t i) { return family.fonts[i].info.weight != weight; });
    return set;
}

void compute_synthesis(FontCandidate& candidate, const FaceInfo& info, const QueryAttributes& attributes) {
    auto axis = [&](std::uint32_t tag) -> const VariationAxis* {
        for (const auto& a : info.axes) {
            if (a.tag == tag) return &a;
        }
        return nullptr;
    };
    candidate.axis_settings.clear();
    float width_percent = attributes.stretch * 100.0f;
    if (const auto* wdth = axis(make_tag("wdth"));
        wdth && static_cast<double>(width_percent) != wdth->default_value) {
        candidate.axis_settings.push_back({make_tag("wdth"), width_percent});
    }
    const auto* wght = axis(make_tag("wght"));
    if (wght && static_cast<double>(attributes.weight) != wght->default_value) {
        candidate.axis_settings.push_back({make_tag("wght"), attributes.weight});
    }
    candidate.embolden = wght == nullptr && attributes.weight - info.weight > 200.0f;
    candidate.skew = 0;
    if (attributes.italic) {
        if (info.has_ital_axis) {
            candidate.axis_settings.push_back({make_tag("ital"), 1.0f});
        } else if (info.has_slnt_axis) {
            candidate.axis_settings.push_back({make_tag("slnt"), -14.0f});
        } else if (info.style.slant == FontSlant::Normal) {
            candidate.skew = 14;
        }
    }
}

}  // namespace text_engine

#include "text_engine/font_lookup.hpp"

#include <algorithm>
#include <bit>

namespace text_engine {

QueryAttributes query_attributes(const layout::model::FontRequest& font) {
    QueryAttributes attributes;
    attributes.stretch = static_cast<float>(std::clamp<std::uint16_t>(font.width, 50, 200)) / 100.0f;
    attributes.italic = font.italic;
    attributes.weight =
        font.weight == 0 ? 1.0f : static_cast<float>(std::min<std::uint16_t>(font.weight, 1000));
    return attributes;
}

FacePtr open_face(const std::shared_ptr<const FontBytes>& data, std::uint32_t face_index) {
    return FontFace::open(data, face_index);
}

FontHandle find_font(FontCollection& collection, const layout::model::TextFormat& format) {
    const auto& font = format.font;
    FontCollection::RequestKey key{font.family, font.weight, font.width, font.italic};
    if (auto hit = collection.request_cache.find(key); hit != collection.request_cache.end())
        return hit->second;

    std::vector<FontCandidate> candidates;
    const auto gather = [&](const std::vector<std::uint32_t>& families) {
        collection.query(families, query_attributes(font), [&](FontCandidate&& candidate) {
            candidates.push_back(std::move(candidate));
            return candidates.size() < 8;
        });
    };
    // Only faces of the first family that gives any can be chosen, so the generic families, each read
    // from its files, are asked only when the named one gives none.
    if (auto id = collection.resolve_family_name(font.family)) gather({*id});
    if (candidates.empty()) gather(collection.generic_family(GenericFamily::SansSerif));
    if (candidates.empty()) {
        collection.request_cache.emplace(std::move(key), nullptr);
        return nullptr;
    }

    // Duplicate installations of one face resolve to the more complete file; the later one on a tie.
    const FontCandidate& reference = candidates.front();
    std::size_t chosen = 0;
    std::uint32_t most = 0;
    bool first = true;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& c = candidates[i];
        if (c.family_id != reference.family_id || c.width != reference.width || c.style != reference.style ||
            c.weight != reference.weight) {
            continue;
        }
        const std::uint32_t count = c.glyph_count;
        if (first || count >= most) {
            most = count;
            chosen = i;
            first = false;
        }
    }
    FontHandle handle = load_font(collection, candidates[chosen]);
    collection.request_cache.emplace(std::move(key), handle);
    return handle;
}

FontHandle load_font(FontCollection& collection, const FontCandidate& candidate) {
    FontCollection::FaceKey key{
        candidate.source_id, candidate.face_index, candidate.embolden, candidate.skew != 0, {}};
    for (const auto& setting : candidate.axis_settings) {
        key.axes.emplace_back(setting.tag, std::bit_cast<std::uint32_t>(setting.value));
    }
    if (auto hit = collection.face_cache.find(key); hit != collection.face_cache.end()) return hit->second;

    FacePtr face = open_face(read_font_bytes(candidate.path), candidate.face_index);
    if (!face) return nullptr;
    if (!candidate.axis_settings.empty() && face->has_tables()) {
        auto axes = read_variation_axes(face->table(make_tag("fvar")));
        auto coords = normalise_variations(axes, candidate.axis_settings, face->table(make_tag("avar")));
        face = face->instance(std::move(coords));
    }
    std::string family_name;
    if (FamilyPtr family = collection.family(candidate.family_id)) family_name = family->name;
    std::optional<float> skew;
    if (candidate.skew != 0) skew = static_cast<float>(candidate.skew);
    FontHandle handle = new_font_handle(std::move(face), std::move(family_name), skew, candidate.source_id,
                                        candidate.face_index, candidate.embolden);
    collection.face_cache[key] = handle;
    return handle;
}

}  // namespace text_engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/model/text_format.hpp"
#include "text_engine/font_collection.hpp"

namespace text_engine {

// The first font of the families, matched to the format's weight, width and italic flag, that maps `ch`.
std::optional<FontCandidate> first_font_covering(FontCollection& collection,
                                                 const std::vector<FamilyListEntry>& families,
                                                 const layout::model::TextFormat& format, std::uint32_t ch);

// The families recommended for a script and locale (remembered in the collection when the key asks).
std::vector<std::uint32_t> script_fallback_families(FontCollection& collection, const FallbackKey& key);

// The sample text of a script (ISO 15924 tag as four bytes, big-endian); empty when the table has none.
std::u32string_view script_sample_text(std::uint32_t script);

// The cached answer for a fallback key: nothing when never stored, a null handle when stored as none.
std::optional<FontHandle> fallback_cache_get(const FontCollection& collection, std::uint32_t ch, bool emoji,
                                             const std::optional<std::string>& language, std::uint16_t weight,
                                             bool italic);
void fallback_cache_put(FontCollection& collection, std::uint32_t ch, bool emoji,
                        const std::optional<std::string>& language, std::uint16_t weight, bool italic,
                        FontHandle font);

}  // namespace text_engine

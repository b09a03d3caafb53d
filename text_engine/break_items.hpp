#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/model/styles.hpp"
#include "text_engine/hyphenation_cache.hpp"
#include "text_engine/line_breaking.hpp"
#include "text_engine/shape_paragraph.hpp"

namespace text_engine {

// What paragraph layout hyphenates with: the cache (may be absent; words hyphenated afresh are added to
// it) and the document's language.
struct HyphenationContext {
    HyphenationCache* cache = nullptr;
    std::string default_language;
};

// UAX #14 break opportunities of text[from, end) as (offset, mandatory); the end of the text is always one.
std::vector<std::pair<std::uint64_t, bool>> line_break_opportunities(std::string_view text,
                                                                     std::uint64_t from);

// The boxes, tabs, glue and penalties of a shaped paragraph from `start` (after a drop cap) on.
std::vector<BreakItem> build_break_items(const ShapedParagraph& shaped, std::uint64_t start,
                                         const layout::model::ParaStyle& paragraph,
                                         const HyphenationContext& hyphenation);

// The items without the words' hyphenation points, which the breaker's first pass never breaks at,
// where that pass comes out the same bit for bit without them; none where it might not, or where the
// paragraph is broken first fit, which breaks at them.
std::optional<std::vector<BreakItem>> first_pass_break_items(const ShapedParagraph& shaped,
                                                             std::uint64_t start,
                                                             const layout::model::ParaStyle& paragraph);

// The width of a hyphen in the run that holds `offset`.
float hyphen_width(const ShapedParagraph& shaped, std::uint64_t offset);

// The hyphen glyphs of a run: U+2010 when its font has it, else "-".
std::vector<ShapedGlyph> shape_hyphen(const ShapedRun& run);

}  // namespace text_engine

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"
#include "layout/model/text_format.hpp"

namespace layout::model {

// Everything a reader of paragraph formatting needs: the resolved format, and the lists, decoration, rules
// and contents level gathered from the paragraph style chain and the paragraph itself.
struct ResolvedParagraph {
    ParaFormat format;
    std::vector<GrepRule> grep;  // of every style of the chain, the root style's first
    std::optional<NestedStyle> nested;
    std::optional<List> list;
    ParaDecor decor;
    bool has_toc_level = false;
    std::uint8_t toc_level = 0;
    friend bool operator==(const ResolvedParagraph&, const ResolvedParagraph&) = default;
};

// For each of rule above, rule below, border and shading: the override's when it sets one, else the base's.
ParaDecor merge_para_decor(const ParaDecor& base, const ParaDecor& override_);

ResolvedParagraph resolve_style(const Styles& styles, const Para& para);

}  // namespace layout::model

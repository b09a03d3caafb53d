#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "text_engine/layout_records.hpp"

namespace layout::compose {

struct ExpandedFootnote {
    std::string text;
    std::uint64_t offset = 0;
    std::uint32_t number = 0;
};

struct ExpandedObject {
    std::uint64_t offset = 0;  // of its U+FFFC in the composed text
    model::Item item;
};

// One story block made ready for layout for one page. A table block carries only the marker.
struct ExpandedBlock {
    bool table = false;
    bool empty = false;  // the paragraph yielded nothing
    text_engine::ParagraphInput paragraph;
    std::vector<LinkRange> links;
    bool page_dependent = false;
    std::vector<ExpandedFootnote> footnotes;
    std::vector<ExpandedObject> objects;
    std::uint64_t page = 0;  // the page the expansion was made for
};

// The paragraph's runs resolved against the document's styles, with page numbers, footnote numbers and
// inline objects put in their places.
ExpandedBlock expand_paragraph(const model::Document& document, const CompositionJob& job,
                               const model::Para& para, NumberingState& numbering, std::uint64_t page,
                               const VariableValues& values);

}  // namespace layout::compose

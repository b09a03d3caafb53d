#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// A paragraph with a contents level where composition placed it.
struct PlacedHeading {
    std::string text;
    std::uint64_t page = 0;
    std::uint8_t level = 0;
    double y = 0.0;
    friend bool operator==(const PlacedHeading&, const PlacedHeading&) = default;
};

// The placed paragraphs whose style chain sets a contents level (0 included) of the stories composed in
// frames on pages, ordered by page and then y. Compositions of page-template stories for one page are
// left out.
std::vector<PlacedHeading> collect_styled_paragraphs(const std::vector<ComposedStory>& composed,
                                                     const model::Document& document);

// The stories whose text did not fit, in composition order, a repeat right after itself listed once.
std::vector<model::Id> overset_stories(const std::vector<ComposedStory>& composed);

}  // namespace layout::compose

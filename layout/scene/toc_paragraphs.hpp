#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::scene {

struct TocRequest {
    std::string title;       // blank: no title paragraph
    double width = 0.0;      // inner width of the frame that will hold the contents
    std::uint8_t depth = 3;  // 0 counts as 1, above 3 as 3
};

struct HeadingEntry {
    std::string text;
    std::uint64_t page_index = 0;
    std::uint8_t level = 0;
    double y = 0.0;
    friend bool operator==(const HeadingEntry&, const HeadingEntry&) = default;
};

// Every placed paragraph whose style has a contents level, in the document's own frames: text without
// inline objects and trimmed (empty ones left out), sorted by page and then position on the page.
std::vector<HeadingEntry> collect_styled_paragraphs(const model::Document& document,
                                                    const std::vector<compose::ComposedStory>& stories);

// The title (when not blank) and one paragraph per included heading: its text, a tab to a right tab with a
// dot leader, the page label; the run links to the heading's page.
std::vector<model::Para> build_toc_paragraphs(const model::Document& document,
                                              const std::vector<HeadingEntry>& headings,
                                              const TocRequest& request);

}  // namespace layout::scene

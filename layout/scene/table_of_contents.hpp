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

// The title (when not blank) and one paragraph per heading placed in the composed stories, up to the
// depth: its text, a tab to a right tab with a dot leader, the page label; the run links to the heading's
// page.
std::vector<model::Para> build_toc_paragraphs(const model::Document& document,
                                              const std::vector<compose::ComposedStory>& stories,
                                              const TocRequest& request);

}  // namespace layout::scene

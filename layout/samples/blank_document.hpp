#pragma once

#include <cstdint>

#include "doc_format/document_state.hpp"
#include "layout/model/document.hpp"

namespace layout::samples {

// What the new-document sheet or a page-size preset asks for; lengths in points.
struct NewDocumentSettings {
    double margin_top = 0.0;
    double margin_bottom = 0.0;
    double margin_inside = 0.0;
    double margin_outside = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::uint64_t pages = 1;
    double gutter = 0.0;
    double bleed = 0.0;  // on all four sides
    double slug = 0.0;   // on all four sides
    std::uint16_t columns = 1;
    bool facing = false;
    bool primary_text_frame = false;
};

// A new document of at least one and at most kBlankPageLimit pages, with the default names in the interface
// language.
doc_format::DocumentState build_blank_document(NewDocumentSettings settings);

inline constexpr std::uint64_t kBlankPageLimit = 1000;

// The first page's frame inside its margins; margins past the page give an empty box, never a negative one.
model::Rect first_page_frame_box(const model::Document& document);

}  // namespace layout::samples

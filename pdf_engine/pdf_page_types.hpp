#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf_engine/pdf_content.hpp"
#include "pdf_engine/pdf_date.hpp"
#include "text_engine/font_bytes.hpp"

namespace pdf_engine {

// The bytes of one font file and the face inside it; a variable font's instance carries its normalised
// variation coordinates (2.14, one per axis; empty for the default instance).
struct FontProgram {
    std::shared_ptr<const text_engine::FontBytes> bytes;
    std::uint32_t face_index = 0;
    std::vector<int> coords;
};

// A rectangle by its minimum and maximum corners, points.
struct PdfRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One output page. Nodes are in page coordinates: points from the top-left corner of the trim box,
// y downward.
struct PdfPage {
    std::vector<PdfNode> nodes;
    double width = 0;
    double height = 0;
    PdfRect bleed;
    PdfRect extent;  // the media box covers this too
    bool crop_marks = false;
};

struct OutlineEntry {
    std::string title;
    std::size_t page = 0;
    double y = 0;            // page coordinates on the target page
    std::uint8_t level = 1;  // 1 for the top level; 0 counts as 1
};

struct PdfXSettings {
    std::string output_condition;  // may be empty
    std::shared_ptr<const std::vector<std::uint8_t>> output_profile;
};

}  // namespace pdf_engine

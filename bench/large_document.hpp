#pragma once

#include <cstddef>
#include <string_view>

#include "layout/model/document.hpp"

namespace bench {

// About 50 MB of JSON at scale 1: pages of framed shapes, pictures and text frames, and one story per
// page whose paragraphs carry plain, styled and formatted runs. Built once.
const layout::model::Document& large_document();

// Resident and high-water sizes of this process in bytes, from /proc/self/status.
std::size_t status_bytes(std::string_view field);

}  // namespace bench

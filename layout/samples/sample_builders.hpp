#pragma once

#include <string_view>

#include "layout/samples/sample_kit.hpp"

namespace layout::samples::detail {

// The items of each sample, on a document that already has its pages and swatches.
void build_flyer_or_poster(SampleKit& kit, std::string_view headline, std::string_view subhead);
void build_trifold(SampleKit& kit);
void build_menu(SampleKit& kit);
void build_newsletter(SampleKit& kit);
void build_card(SampleKit& kit);
void build_booklet(SampleKit& kit);

}  // namespace layout::samples::detail

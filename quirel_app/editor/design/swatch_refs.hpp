#pragma once

#include <cstdint>
#include <unordered_set>

#include "layout/model/color.hpp"
#include "layout/model/document.hpp"

// Every place a document names a swatch: the paints of items at any depth (anchored ones too) and of the
// templates, table cells, text colours, paragraph rules, borders and shading, and every style.
namespace quirel_app::editor::design {

// The ids of the swatches the document names; saved gradients are not counted.
std::unordered_set<std::uint64_t> swatches_in_use(const layout::model::Document& document);

// Every paint naming the swatch takes `colour` inline, and every text colour naming it the default, so
// that nothing names the swatch after it is gone.
void inline_swatch(layout::model::Document& document, std::uint64_t swatch,
                   const layout::model::Color& colour);

}  // namespace quirel_app::editor::design

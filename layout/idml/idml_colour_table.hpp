#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::idml {

// The colours one package mentions beyond its swatches, numbered as first met.
struct IdmlColorTable {
    const layout::model::Document& document;
    std::vector<std::string> generated;
    std::unordered_map<std::string, std::string> ids;
};

std::string idml_swatch_ref(const layout::model::Document& document, std::uint64_t swatch);
std::string idml_color_ref(IdmlColorTable& table, const layout::model::ColorRef& colour);
// The colour id and, below 99.999, the tint percentage of a paint.
std::pair<std::string, std::optional<double>> idml_paint_ref(IdmlColorTable& table,
                                                             const layout::model::Paint& paint);
std::string idml_color_element(std::string_view self, std::string_view name,
                               const layout::model::Color& colour);
std::string idml_graphic_body(const IdmlColorTable& table);

}  // namespace layout::idml

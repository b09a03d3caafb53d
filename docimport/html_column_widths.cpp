#include "docimport/html_column_widths.hpp"

#include <algorithm>

#include "docimport/xml_tree.hpp"

namespace docimport {
namespace {

// A column keeps the first width it is given; columns past the limit take none.
void keep_first_width(std::vector<std::optional<HtmlWidth>>& widths, std::uint64_t column, HtmlWidth width) {
    if (column >= kMostColumns) return;
    if (widths.size() <= column) widths.resize(column + 1);
    if (!widths[column]) widths[column] = width;
}

}  // namespace

void HtmlColumnWidths::add_col(HtmlAttributes attributes) {
    const auto span_text = attribute_value(attributes, "span");
    const auto span = span_text ? parse_unsigned(*span_text, kMostColumns) : std::nullopt;
    const std::uint64_t columns = span && *span > 0 ? *span : 1;
    const auto width = html_width(attributes);
    for (std::uint64_t i = 0; i < columns && next_col_ < kMostColumns; ++i, ++next_col_) {
        if (width) keep_first_width(by_cols_, next_col_, *width);
    }
}

void HtmlColumnWidths::add_cell(std::uint64_t column, std::uint16_t colspan, HtmlAttributes attributes) {
    if (colspan != 1) return;
    if (const auto width = html_width(attributes)) keep_first_width(by_cells_, column, *width);
}

std::vector<float> HtmlColumnWidths::widths(std::uint64_t columns) const {
    std::vector<float> out;
    std::optional<bool> percent;
    for (std::uint64_t c = 0; c < columns; ++c) {
        const auto pick = [c](const std::vector<std::optional<HtmlWidth>>& widths) {
            return c < widths.size() ? widths[c] : std::nullopt;
        };
        const std::optional<HtmlWidth> width = pick(by_cols_) ? pick(by_cols_) : pick(by_cells_);
        if (!width || (percent && *percent != width->percent)) return {};
        percent = width->percent;
        out.push_back(width->value);
    }
    return out;
}

}  // namespace docimport

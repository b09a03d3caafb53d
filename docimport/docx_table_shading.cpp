#include "docimport/docx_table_shading.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "docimport/docx_styles.hpp"

namespace docimport {
namespace {

// The bits of a "tblLook" value.
constexpr unsigned kFirstRow = 0x0020;
constexpr unsigned kLastRow = 0x0040;
constexpr unsigned kFirstColumn = 0x0080;
constexpr unsigned kLastColumn = 0x0100;
constexpr unsigned kNoRowBands = 0x0200;
constexpr unsigned kNoColumnBands = 0x0400;

void set_flag(pugi::xml_node look, const char* name, bool& flag) {
    if (const auto value = xml_attribute(look, name))
        flag = *value == "1" || *value == "true" || *value == "on";
}

std::uint64_t band_size(pugi::xml_node tblpr, const char* name) {
    const auto value = docx_val(first_child_named(tblpr, name));
    const auto number = value ? parse_unsigned(*value, 1000) : std::nullopt;
    return number && *number > 0 ? *number : 1;
}

// Whether a band counted from 0 is an odd one ("band1"), the first after the row or column set apart.
std::string_view band_name(std::uint64_t index, std::uint64_t size, std::string_view odd,
                           std::string_view even) {
    return (index / size) % 2 == 0 ? odd : even;
}

}  // namespace

DocxTableShading read_docx_table_shading(pugi::xml_node style) {
    DocxTableShading out;
    out.whole = docx_shading(first_child_named(first_child_named(style, "tcPr"), "shd"));
    for (pugi::xml_node part : style.children()) {
        if (!is_named(part, "tblStylePr")) continue;
        const auto type = xml_attribute(part, "type");
        if (!type) continue;
        if (const auto fill = docx_shading(first_child_named(first_child_named(part, "tcPr"), "shd")))
            out.parts[cut_chars(*type, 32)] = *fill;
    }
    return out;
}

DocxTableLook read_docx_table_look(pugi::xml_node tblpr) {
    DocxTableLook look;
    look.row_band = band_size(tblpr, "tblStyleRowBandSize");
    look.column_band = band_size(tblpr, "tblStyleColBandSize");
    const pugi::xml_node element = first_child_named(tblpr, "tblLook");
    if (!element) return look;
    if (const auto value = docx_val(element)) {
        unsigned bits = 0;
        const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), bits, 16);
        if (error == std::errc() && end == value->data() + value->size()) {
            look.first_row = bits & kFirstRow;
            look.last_row = bits & kLastRow;
            look.first_column = bits & kFirstColumn;
            look.last_column = bits & kLastColumn;
            look.row_bands = !(bits & kNoRowBands);
            look.column_bands = !(bits & kNoColumnBands);
        }
    }
    // The named attributes of later versions say the same and win.
    set_flag(element, "firstRow", look.first_row);
    set_flag(element, "lastRow", look.last_row);
    set_flag(element, "firstColumn", look.first_column);
    set_flag(element, "lastColumn", look.last_column);
    bool no_row_bands = !look.row_bands;
    bool no_column_bands = !look.column_bands;
    set_flag(element, "noHBand", no_row_bands);
    set_flag(element, "noVBand", no_column_bands);
    look.row_bands = !no_row_bands;
    look.column_bands = !no_column_bands;
    return look;
}

std::vector<std::string_view> docx_cell_parts(const DocxTableLook& look, const DocxCellPlace& place) {
    const bool first_row = look.first_row && place.row == 0;
    const bool last_row = look.last_row && place.rows > 0 && place.row + 1 == place.rows;
    const bool first_column = look.first_column && place.column == 0;
    const bool last_column = look.last_column && place.columns > 0 && place.column_end >= place.columns;
    std::vector<std::string_view> parts;
    if (look.column_bands && !first_column && !last_column) {
        const std::uint64_t index = place.column - (look.first_column ? 1 : 0);
        parts.push_back(band_name(index, look.column_band, "band1Vert", "band2Vert"));
    }
    if (look.row_bands && !first_row && !last_row) {
        const std::uint64_t index = place.row - (look.first_row ? 1 : 0);
        parts.push_back(band_name(index, look.row_band, "band1Horz", "band2Horz"));
    }
    const std::array<std::pair<std::string_view, bool>, 8> named = {{{"firstCol", first_column},
                                                                     {"lastCol", last_column},
                                                                     {"firstRow", first_row},
                                                                     {"lastRow", last_row},
                                                                     {"nwCell", first_row && first_column},
                                                                     {"neCell", first_row && last_column},
                                                                     {"swCell", last_row && first_column},
                                                                     {"seCell", last_row && last_column}}};
    for (const auto& [part, applies] : named) {
        if (applies) parts.push_back(part);
    }
    return parts;
}

std::optional<ImportColour> docx_style_shading(const DocxTableShading& shading, const DocxTableLook& look,
                                               const DocxCellPlace& place) {
    std::optional<ImportColour> fill = shading.whole;
    for (const std::string_view part : docx_cell_parts(look, place)) {
        if (const auto found = shading.parts.find(std::string(part)); found != shading.parts.end())
            fill = found->second;
    }
    return fill;
}

}  // namespace docimport

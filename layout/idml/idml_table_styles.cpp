#include "layout/idml/idml_table_styles.hpp"

#include <fmt/format.h>

#include <vector>

#include "layout/idml/idml_attributes.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMostTableStyles = 10'000;
constexpr std::size_t kMostStyleAttributes = 1000;
constexpr std::size_t kLongestStyleChain = 32;

void set_attribute(pugi::xml_node element, const char* name, const char* value) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(value);
}

double count_of(pugi::xml_node look, const std::string& name) {
    return idml_number_attribute(look, name).value_or(0.0);
}

// A style sets no pattern of its own: rows or columns alternate where it gives them fill counts.
void name_style_fills(pugi::xml_node look) {
    if (idml_attribute(look, "AlternatingFills")) return;
    const auto alternates = [&](std::string_view axis) {
        return count_of(look, fmt::format("Start{}FillCount", axis)) +
                   count_of(look, fmt::format("End{}FillCount", axis)) >
               0.0;
    };
    const bool rows = alternates("Row");
    const bool columns = alternates("Column");
    if (columns && (!rows || idml_attribute(look, "ColumnFillsPriority") == "true")) {
        set_attribute(look, "AlternatingFills", "AlternatingColumns");
    } else if (rows) {
        set_attribute(look, "AlternatingFills", "AlternatingRows");
    }
}

}  // namespace

void read_idml_table_styles(IdmlReadState& state, pugi::xml_node part) {
    const auto elements = elements_named(part, "TableStyle");
    for (std::size_t n = 0; n < elements.size() && n < kMostTableStyles; ++n) {
        const auto self = element_self(elements[n]);
        if (!self) continue;
        IdmlTableStyle style;
        for (pugi::xml_attribute attribute : elements[n].attributes()) {
            if (style.attributes.size() == kMostStyleAttributes) break;
            const std::string_view name = attribute.name();
            if (name == "Self" || name == "Name") continue;
            style.attributes.emplace_back(name, attribute.value());
        }
        style.based_on = idml_property(elements[n], "BasedOn");
        state.table_styles[cut_chars(*self, kIdLength)] = std::move(style);
    }
}

IdmlXml idml_table_look(const IdmlReadState& state, pugi::xml_node table) {
    IdmlXml look{std::make_unique<pugi::xml_document>()};
    pugi::xml_node element = look.document->append_child("Table");
    std::vector<const IdmlTableStyle*> chain;
    for (auto style = idml_attribute(table, "AppliedTableStyle");
         style && chain.size() < kLongestStyleChain;) {
        const IdmlTableStyle* found = find_idml_style(state.table_styles, "TableStyle", *style);
        if (!found) break;
        chain.push_back(found);
        style = found->based_on;
    }
    for (auto style = chain.rbegin(); style != chain.rend(); ++style) {
        for (const auto& [name, value] : (*style)->attributes)
            set_attribute(element, name.c_str(), value.c_str());
    }
    name_style_fills(element);
    for (pugi::xml_attribute attribute : table.attributes())
        set_attribute(element, attribute.name(), attribute.value());
    return look;
}

std::optional<std::string> idml_region_cell_style(pugi::xml_node look, const Table& table, const Cell& cell) {
    const std::uint64_t rows = table.rows.size();
    const std::uint64_t head = std::min(table.header_rows, rows);
    const std::uint64_t foot = std::min(table.footer_rows, rows - head);
    std::string_view region = "Body";
    if (cell.row < head) {
        region = "Header";
    } else if (cell.row >= rows - foot) {
        region = "Footer";
    } else if (cell.column == 0) {
        region = "LeftColumn";
    } else if (cell.column + cell.column_span >= table.columns.size()) {
        region = "RightColumn";
    }
    auto style = idml_attribute(look, fmt::format("{}RegionCellStyle", region));
    if (region != "Body" &&
        (!style || idml_attribute(look, fmt::format("{}RegionSameAsBodyRegion", region)) == "true"))
        style = idml_attribute(look, "BodyRegionCellStyle");
    // "n" is the file's none.
    if (style == "n") return std::nullopt;
    return style;
}

}  // namespace layout::idml

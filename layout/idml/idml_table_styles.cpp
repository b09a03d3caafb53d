#include "layout/idml/idml_table_styles.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_cell_props.hpp"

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

// The attributes of a table style over those of the styles it is based on, in a tree of one Table element.
IdmlXml style_look(const IdmlReadState& state, std::optional<std::string> style) {
    IdmlXml look{std::make_unique<pugi::xml_document>()};
    pugi::xml_node element = look.document->append_child("Table");
    std::vector<const IdmlTableStyle*> chain;
    while (style && chain.size() < kLongestStyleChain) {
        const IdmlTableStyle* found = find_idml_style(state.table_styles, "TableStyle", *style);
        if (!found) break;
        chain.push_back(found);
        style = found->based_on;
    }
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        for (const auto& [name, value] : (*link)->attributes)
            set_attribute(element, name.c_str(), value.c_str());
    }
    name_style_fills(element);
    return look;
}

// The region style of the look, as `idml_region_cell_style` finds it.
std::optional<std::string> region_style(pugi::xml_node look, std::string_view region) {
    Table shape;
    shape.rows = {0.0, 0.0, 0.0};
    shape.columns = {0.0, 0.0, 0.0};
    Cell cell;
    if (region == "Header") shape.header_rows = 1;
    if (region == "Body") cell.row = cell.column = 1;
    return idml_region_cell_style(look, shape, cell);
}

// Every second body row's fill, where the look alternates one row of each and skips none: the second's.
std::optional<Paint> second_row_fill(const IdmlReadState& state, pugi::xml_node look) {
    if (idml_attribute(look, "AlternatingFills") != "AlternatingRows") return std::nullopt;
    for (const char* name : {"SkipFirstAlternatingFillRows", "SkipLastAlternatingFillRows"})
        if (count_of(look, name) != 0.0) return std::nullopt;
    if (count_of(look, "StartRowFillCount") != 1.0 || count_of(look, "EndRowFillCount") != 1.0)
        return std::nullopt;
    auto fill = idml_paint_of(state, look, "EndRowFill");
    if (fill && std::holds_alternative<NoPaint>(*fill)) return std::nullopt;
    return fill;
}

// A table style the file makes, as the document's: its body and heading rows' looks, every second row's
// fill and its border. The program's own styles ("$ID/...") are left to the basic style.
void add_document_table_style(IdmlReadState& state, const std::string& self, pugi::xml_node element) {
    if (self.find("$ID/") != std::string::npos) return;
    const IdmlXml look = style_look(state, self);
    const pugi::xml_node shown = look.root_element();
    TableStyle style;
    style.id = idml_style_id(state, self);
    style.name = cut_chars(idml_attribute(element, "Name").value_or(self), kIdLength);
    const auto body = region_style(shown, "Body");
    style.body = idml_cell_style_props(state, body);
    if (const auto heading = region_style(shown, "Header"); heading != body)
        style.header = idml_cell_style_props(state, heading);
    style.alternate = second_row_fill(state, shown);
    const double border = idml_number_attribute(shown, "TopBorderStrokeWeight").value_or(0.0);
    style.border = std::clamp(border, 0.0, 1000.0);
    state.table_style_ids[cut_chars(self, kIdLength)] = style.id;
    auto& styles = state.document.styles.tables;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].id != style.id) continue;
        styles.make_mut(i) = std::move(style);
        return;
    }
    styles.push_back(std::move(style));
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
    for (std::size_t n = 0; n < elements.size() && n < kMostTableStyles; ++n) {
        if (const auto self = element_self(elements[n])) add_document_table_style(state, *self, elements[n]);
    }
}

IdmlXml idml_table_look(const IdmlReadState& state, pugi::xml_node table) {
    IdmlXml look = style_look(state, idml_attribute(table, "AppliedTableStyle"));
    pugi::xml_node element = look.root_element();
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

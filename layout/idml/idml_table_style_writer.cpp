#include "layout/idml/idml_table_style_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "layout/idml/idml_cell_props.hpp"
#include "layout/idml/idml_story_writer.hpp"
#include "layout/idml/idml_table_styles.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/model/cell_look.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

std::string region_ref(const TableStyle& style, std::string_view region) {
    return idml_style_ref("CellStyle", fmt::format("{}/{}", style.id, region));
}

std::string cell_style_element(IdmlColorTable& table, const TableStyle& style, std::string_view region,
                               bool heading) {
    return fmt::format("<CellStyle Self=\"{}\" Name=\"{} {}\"{}/>\n", region_ref(style, region),
                       escape_idml_text(style.name), region,
                       idml_cell_attributes(table, idml_region_look(style, heading), {}));
}

// Both heading and footing rows take the heading look, as the document shows them; the first and last
// columns are body.
std::string table_style_element(IdmlColorTable& table, const TableStyle& style) {
    std::string out = fmt::format("<TableStyle Self=\"{}\" Name=\"{}\"",
                                  idml_style_ref("TableStyle", style.id), escape_idml_text(style.name));
    const double border = std::isfinite(style.border) ? std::max(style.border, 0.0) : 0.0;
    for (std::string_view side : {"Top", "Left", "Bottom", "Right"}) {
        out += fmt::format(" {0}BorderStrokeWeight=\"{1}\" {0}BorderStrokeColor=\"Color/Black\"", side,
                           idml_number(border));
    }
    const std::string heading = region_ref(style, "header");
    out += fmt::format(
        " BodyRegionCellStyle=\"{}\" HeaderRegionSameAsBodyRegion=\"false\" HeaderRegionCellStyle=\"{}\" "
        "FooterRegionSameAsBodyRegion=\"false\" FooterRegionCellStyle=\"{}\" "
        "LeftColumnRegionSameAsBodyRegion=\"true\" RightColumnRegionSameAsBodyRegion=\"true\"",
        region_ref(style, "body"), heading, heading);
    // Every second body row: the first of each pair keeps the body's look.
    if (style.alternate) {
        out += " StartRowFillCount=\"1\" StartRowFillColor=\"Swatch/None\" EndRowFillCount=\"1\"" +
               idml_paint_attributes(table, "EndRowFill", *style.alternate);
    } else {
        out += " StartRowFillCount=\"0\" EndRowFillCount=\"0\"";
    }
    return out + "/>\n";
}

}  // namespace

CellProps idml_region_look(const TableStyle& style, bool heading) {
    Styles styles;
    TableStyle without_rows = style;
    without_rows.alternate.reset();
    styles.tables.push_back(without_rows);
    Table shape;
    shape.rows = {0.0};
    shape.header_rows = heading ? 1 : 0;
    shape.style = style.id;
    return cell_look(styles, shape, Cell{});
}

std::string idml_table_style_groups(IdmlColorTable& table) {
    const StyleList<TableStyle>& styles = table.document.styles.tables;
    std::string out =
        "<RootCellStyleGroup Self=\"rcesg\"><CellStyle Self=\"CellStyle/$ID/[None]\" Name=\"$ID/[None]\"/>\n";
    for (std::size_t i = 0; i < styles.size() && i < kMaxWrittenStyles; ++i) {
        out += cell_style_element(table, styles[i], "body", false);
        out += cell_style_element(table, styles[i], "header", true);
    }
    out += "</RootCellStyleGroup>\n<RootTableStyleGroup Self=\"rtsg\">";
    for (std::size_t i = 0; i < styles.size() && i < kMaxWrittenStyles; ++i)
        out += table_style_element(table, styles[i]);
    return out + "</RootTableStyleGroup>\n";
}

std::string idml_applied_table_style(const Document& document, const Table& table) {
    const TableStyle* style = table_style_of(document.styles.tables, table);
    return fmt::format(" AppliedTableStyle=\"{}\"",
                       style ? idml_style_ref("TableStyle", style->id) : std::string(kNoTableStyle));
}

CellProps idml_styled_cell_look(const Document& document, const Table& table, const Cell& cell) {
    const TableStyle* style = table_style_of(document.styles.tables, table);
    if (!style) return {};
    const std::uint64_t rows = table.rows.size();
    const std::uint64_t head = std::min(table.header_rows, rows);
    const std::uint64_t body_end = rows - std::min(table.footer_rows, rows - head);
    const bool heading = cell.row < head || cell.row >= body_end;
    CellProps look = idml_region_look(*style, heading);
    if (!heading && !look.fill && style->alternate)
        look.fill = (cell.row - head) % 2 == 1 ? *style->alternate : Paint{NoPaint{}};
    return look;
}

}  // namespace layout::idml

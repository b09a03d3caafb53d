#include "layout/idml/idml_cell_props.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_gradients.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::array<std::pair<VerticalAlign, std::string_view>, 4> kJustifications = {{
    {VerticalAlign::Top, "TopAlign"},
    {VerticalAlign::Center, "CenterAlign"},
    {VerticalAlign::Bottom, "BottomAlign"},
    {VerticalAlign::Justify, "JustifyAlign"},
}};

constexpr std::array<std::string_view, 4> kSides = {"Top", "Left", "Bottom", "Right"};

}  // namespace

std::string idml_paint_attributes(IdmlColorTable& table, std::string_view name, const Paint& paint) {
    const auto [id, tint] = idml_paint_ref(table, paint);
    std::string out = fmt::format(" {}Color=\"{}\"", name, id);
    if (tint) out += fmt::format(" {}Tint=\"{}\"", name, idml_number(*tint));
    return out;
}

std::optional<Paint> idml_paint_of(const IdmlReadState& state, pugi::xml_node cell, std::string_view name) {
    const ColourLookup colour = lookup_idml_colour(state, idml_attribute(cell, std::string(name) + "Color"));
    if (std::holds_alternative<ColourNoPaint>(colour)) return Paint{NoPaint{}};
    if (const auto* swatch = std::get_if<std::uint64_t>(&colour))
        return Paint{Solid{SwatchRef{*swatch}, idml_tint(cell, std::string(name) + "Tint")}};
    return std::nullopt;
}

namespace {

std::optional<double> length_of(pugi::xml_node cell, const std::string& name) {
    const auto value = idml_number_attribute(cell, name);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return std::clamp(*value, 0.0, 1000.0);
}

constexpr std::size_t kLongestStyleChain = 32;
constexpr std::size_t kMostCellStyles = 10'000;

// The lines of a table, rows or columns, that alternate between a start and an end look, fills or strokes.
// Heading and footing rows take neither.
struct Alternation {
    bool by_rows = true;
    std::uint64_t from = 0, to = 0;       // the lines that alternate, heading and skipped ones left out
    std::uint64_t first = 0, second = 0;  // lines of the start look, then of the end look

    // 0 for the start look, 1 for the end look, none for a cell outside the lines.
    std::optional<std::size_t> which(const Cell& cell) const {
        const std::uint64_t line = by_rows ? cell.row : cell.column;
        if (line < from || line >= to) return std::nullopt;
        return (line - from) % (first + second) < first ? 0 : 1;
    }
};

std::optional<Alternation> alternation(pugi::xml_node look, const Table& table, std::string_view axis,
                                       std::string_view kind, double unset_count) {
    const auto count = [&](const std::string& name, double fallback) {
        return static_cast<std::uint64_t>(
            std::clamp(idml_number_attribute(look, name).value_or(fallback), 0.0, 10'000.0));
    };
    Alternation lines;
    lines.by_rows = axis == "Row";
    lines.first = count(fmt::format("Start{}{}Count", axis, kind), unset_count);
    lines.second = count(fmt::format("End{}{}Count", axis, kind), unset_count);
    if (lines.first + lines.second == 0) return std::nullopt;
    const std::uint64_t total = lines.by_rows ? table.rows.size() : table.columns.size();
    const std::uint64_t head = lines.by_rows ? std::min(table.header_rows, total) : 0;
    const std::uint64_t foot = lines.by_rows ? std::min(table.footer_rows, total - head) : 0;
    lines.from = head + count(fmt::format("SkipFirstAlternating{}{}s", kind, axis), 0);
    lines.to =
        total - foot - std::min(count(fmt::format("SkipLastAlternating{}{}s", kind, axis), 0), total - foot);
    return lines;
}

void take_unset(CellProps& props, const CellProps& under) {
    if (!props.fill) props.fill = under.fill;
    if (!props.inset) props.inset = under.inset;
    if (!props.vertical) props.vertical = under.vertical;
    if (!props.stroke_width) props.stroke_width = under.stroke_width;
    if (!props.stroke) props.stroke = under.stroke;
}

// What the element sets itself, a cell or a cell style.
CellProps own_cell_props(const IdmlReadState& state, pugi::xml_node cell) {
    CellProps props;
    props.fill = idml_paint_of(state, cell, "Fill");
    if (auto gradient = idml_fill_gradient(state, cell)) props.fill = Paint{std::move(*gradient)};
    for (std::string_view side : kSides) {
        if (props.inset) break;
        props.inset = length_of(cell, fmt::format("Text{}Inset", side));
    }
    if (const auto justification = idml_attribute(cell, "VerticalJustification")) {
        for (const auto& [align, name] : kJustifications)
            if (*justification == name) props.vertical = align;
    }
    props.stroke_width = length_of(cell, "TopEdgeStrokeWeight");
    props.stroke = idml_paint_of(state, cell, "TopEdgeStroke");
    return props;
}

}  // namespace

std::string idml_cell_attributes(IdmlColorTable& table, const CellProps& look, const CellProps& read_as) {
    std::string out;
    // No fill of its own is written as none where reading would give one, as to heading rows.
    if (const auto* gradient = look.fill ? std::get_if<Gradient>(&*look.fill) : nullptr;
        gradient && !gradient->stops.empty()) {
        out += fmt::format(" FillColor=\"{}\"", idml_gradient_ref(table, *gradient));
        if (gradient->kind == GradientKind::Linear && std::isfinite(gradient->angle))
            out += fmt::format(" GradientFillAngle=\"{}\"", idml_number(gradient->angle));
    } else if (look.fill || read_as.fill) {
        out += idml_paint_attributes(table, "Fill", look.fill.value_or(NoPaint{}));
    }
    const auto differs = [](const auto& value, const auto& read) { return value && value != read; };
    for (std::string_view side : kSides) {
        if (differs(look.inset, read_as.inset))
            out += fmt::format(" Text{}Inset=\"{}\"", side, idml_number(*look.inset));
    }
    if (differs(look.vertical, read_as.vertical)) {
        for (const auto& [align, name] : kJustifications)
            if (align == *look.vertical) out += fmt::format(" VerticalJustification=\"{}\"", name);
    }
    for (std::string_view side : kSides) {
        const std::string edge = fmt::format("{}Edge", side);
        if (differs(look.stroke_width, read_as.stroke_width))
            out += fmt::format(" {}StrokeWeight=\"{}\"", edge, idml_number(*look.stroke_width));
        if (differs(look.stroke, read_as.stroke))
            out += idml_paint_attributes(table, edge + "Stroke", *look.stroke);
    }
    return out;
}

namespace {

// What a cell style and the styles it is based on set that `props` leaves unset.
void take_style_chain(const IdmlReadState& state, CellProps& props, std::optional<std::string> style) {
    for (std::size_t depth = 0; style && depth < kLongestStyleChain; ++depth) {
        const IdmlCellStyle* found = find_idml_style(state.cell_styles, "CellStyle", *style);
        if (!found) break;
        take_unset(props, found->props);
        style = found->based_on;
    }
}

}  // namespace

CellProps read_idml_cell_props(const IdmlReadState& state, pugi::xml_node cell,
                               const std::optional<std::string>& region_style) {
    CellProps props = own_cell_props(state, cell);
    take_style_chain(state, props, idml_attribute(cell, "AppliedCellStyle"));
    take_style_chain(state, props, region_style);
    return props;
}

CellProps idml_cell_style_props(const IdmlReadState& state, const std::optional<std::string>& style) {
    CellProps props;
    take_style_chain(state, props, style);
    return props;
}

void alternate_idml_cells(const IdmlReadState& state, pugi::xml_node look, Table& table) {
    if (const auto fills = idml_attribute(look, "AlternatingFills");
        fills == "AlternatingRows" || fills == "AlternatingColumns") {
        const std::string_view axis = fills == "AlternatingRows" ? "Row" : "Column";
        if (const auto lines = alternation(look, table, axis, "Fill", 1.0)) {
            const std::optional<Paint> paints[] = {
                idml_paint_of(state, look, fmt::format("Start{}Fill", axis)),
                idml_paint_of(state, look, fmt::format("End{}Fill", axis))};
            for (Cell& cell : table.cells) {
                const auto which = lines->which(cell);
                if (!cell.props.fill && which) cell.props.fill = paints[*which];
            }
        }
    }
    for (std::string_view axis : {"Row", "Column"}) {
        const auto lines = alternation(look, table, axis, "Stroke", 0.0);
        if (!lines) continue;
        const std::array<std::string, 2> names = {fmt::format("Start{}Stroke", axis),
                                                  fmt::format("End{}Stroke", axis)};
        for (Cell& cell : table.cells) {
            const auto which = lines->which(cell);
            if (!which) continue;
            if (!cell.props.stroke) cell.props.stroke = idml_paint_of(state, look, names[*which]);
            if (!cell.props.stroke_width) cell.props.stroke_width = length_of(look, names[*which] + "Weight");
        }
    }
}

void read_idml_cell_styles(IdmlReadState& state, pugi::xml_node part) {
    const auto elements = elements_named(part, "CellStyle");
    for (std::size_t n = 0; n < elements.size() && n < kMostCellStyles; ++n) {
        const auto self = element_self(elements[n]);
        if (!self) continue;
        IdmlCellStyle style{own_cell_props(state, elements[n]), idml_property(elements[n], "BasedOn")};
        state.cell_styles[cut_chars(*self, kIdLength)] = std::move(style);
    }
}

}  // namespace layout::idml

#include "layout/model/cell_look.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace layout::model {
namespace {

constexpr std::size_t kLongestCellStyleChain = 32;

void apply(CellProps& look, const CellProps& props) {
    if (props.fill) look.fill = props.fill;
    if (props.inset) look.inset = props.inset;
    if (props.vertical) look.vertical = props.vertical;
    if (props.stroke_width) look.stroke_width = props.stroke_width;
    if (props.stroke) look.stroke = props.stroke;
}

// Root first: the chain ends at a missing name, at a repeat or after 32 styles.
std::vector<const CellStyle*> cell_style_chain(const StyleList<CellStyle>& styles,
                                               const std::optional<std::string>& name) {
    std::vector<const CellStyle*> chain;
    std::optional<std::string> next = name;
    std::vector<std::string> seen;
    while (next && chain.size() < kLongestCellStyleChain) {
        if (std::find(seen.begin(), seen.end(), *next) != seen.end()) break;
        const auto found =
            std::find_if(styles.begin(), styles.end(), [&](const CellStyle& s) { return s.name == *next; });
        if (found == styles.end()) break;
        seen.push_back(*next);
        chain.push_back(&*found);
        next = found->based_on;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

const TableStyle* table_style_of(const StyleList<TableStyle>& styles, const Table& table) {
    if (!table.style) return nullptr;
    const auto by_id =
        std::find_if(styles.begin(), styles.end(), [&](const TableStyle& s) { return s.id == *table.style; });
    if (by_id != styles.end()) return &*by_id;
    const auto by_name = std::find_if(styles.begin(), styles.end(),
                                      [&](const TableStyle& s) { return s.name == *table.style; });
    return by_name != styles.end() ? &*by_name : nullptr;
}

CellProps cell_look(const Styles& styles, const Table& table, const Cell& cell) {
    CellProps look;
    if (const TableStyle* style = table_style_of(styles.tables, table)) {
        const std::uint64_t rows = table.rows.size();
        const std::uint64_t header = std::min(table.header_rows, rows);
        const std::uint64_t body_end = rows - std::min(table.footer_rows, rows - header);
        apply(look, style->body);
        if (cell.row < header || cell.row >= body_end)
            apply(look, style->header);
        else if ((cell.row - header) % 2 == 1 && style->alternate)
            look.fill = style->alternate;
    }
    for (const CellStyle* s : cell_style_chain(styles.cells, cell.style)) apply(look, s->props);
    apply(look, cell.props);
    return look;
}

}  // namespace layout::model

#include <algorithm>
#include <cmath>

#include "layout/compose/block_expansion.hpp"
#include "layout/compose/flow_blocks.hpp"
#include "layout/compose/line_shift.hpp"
#include "layout/model/cell_look.hpp"
#include "text_engine/layout_paragraphs.hpp"
#include "text_engine/line_slots.hpp"

namespace layout::compose {

namespace {

using text_engine::LayoutCursor;
using text_engine::Polygon;
using text_engine::TextRegion;

double clamp_safe(double v, double lo, double hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

void apply_cell_props(ResolvedCellProps& resolved, const model::CellProps& props) {
    if (props.fill) resolved.fill = props.fill;
    if (props.inset) resolved.inset = *props.inset;
    if (props.vertical) resolved.vertical = props.vertical;
    if (props.stroke_width) resolved.stroke_width = *props.stroke_width;
    if (props.stroke) resolved.stroke = *props.stroke;
}

struct CellWork {
    CellLayout layout;
    std::uint64_t row_span = 1;
    std::uint64_t column_span = 1;
    double content_height = 0.0;
};

struct TableWork {
    std::vector<double> offsets;
    std::vector<double> heights;
    std::vector<CellWork> cells;
};

double rows_height(const TableWork& t, std::uint64_t row, std::uint64_t span) {
    double h = 0.0;
    for (std::uint64_t r = row; r < row + span && r < t.heights.size(); ++r) h += t.heights[r];
    return h;
}

// The column offsets and row heights the table asks for, within sane bounds; cells may grow the rows.
TableWork sized_work(const model::Table& table, std::size_t rows, std::size_t columns) {
    TableWork t;
    t.offsets.push_back(0.0);
    for (std::size_t c = 0; c < columns; ++c)
        t.offsets.push_back(t.offsets.back() + clamp_safe(table.columns[c], 1.0, 100000.0));
    for (std::size_t r = 0; r < rows; ++r) t.heights.push_back(clamp_safe(table.rows[r], 1.0, 100000.0));
    return t;
}

// How many rows, from each row on, its cells' row spans hold together; 0 for a row that a cell
// spanning from an earlier row reaches into.
std::vector<std::uint64_t> span_groups(const TableWork& t) {
    const std::size_t rows = t.heights.size();
    std::vector<std::uint64_t> reach(rows);
    for (std::size_t r = 0; r < rows; ++r) reach[r] = r + 1;
    for (const auto& cell : t.cells)
        reach[cell.layout.row] = std::max(reach[cell.layout.row], cell.layout.row + cell.row_span);
    std::vector<std::uint64_t> groups(rows, 0);
    for (std::size_t r = 0; r < rows;) {
        std::uint64_t end = reach[r];
        for (std::size_t q = r; q < end && q < rows; ++q) end = std::max(end, reach[q]);
        end = std::min<std::uint64_t>(end, rows);
        groups[r] = end - r;
        r = end;
    }
    return groups;
}

double polygon_bottom(const Polygon& polygon) {
    double bottom = -INFINITY;
    for (const auto& s : polygon) bottom = std::max({bottom, s.y0, s.y1});
    return bottom;
}

// The first y from `y` down where a band `height` high across [x0, x1] meets none of the region's
// wraps: a table row cannot narrow to pass beside one, so it goes below it.
double below_wraps(const TextRegion& region, double x0, double x1, double y, double height) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const Polygon& wrap : region.wrap_polygons) {
            const auto extent = text_engine::wrap_extent(wrap, y + 0.01, y + height - 0.01);
            if (!extent || extent->second <= x0 || extent->first >= x1) continue;
            const double bottom = polygon_bottom(wrap);
            if (!(bottom > y)) continue;
            y = bottom;
            moved = true;
        }
    }
    return y;
}

// The wraps a table `width` wide meets in the regions it may run through.
struct TableWraps {
    const TableWork& t;
    const std::vector<std::uint64_t>& groups;
    const std::vector<text_engine::ColumnRect>& rects;
    const std::vector<TextRegion>& regions;
    double width;

    // The height of the rows that go with `row`: those its cells' spans hold together, or only its own
    // for a row a spanning cell from above reaches into.
    double band(std::size_t row) const {
        return rows_height(t, row, std::max<std::uint64_t>(groups[row], 1));
    }

    // Where `row` goes in region `at` from `y` down: below the wraps that its rows, spanned together, run
    // into. A row a spanning cell reaches into stays by that cell unless it starts the region.
    double clear(std::size_t at, double y, std::size_t row, bool starts_region) const {
        if (at >= regions.size() || (groups[row] == 0 && !starts_region)) return y;
        return below_wraps(regions[at], rects[at].x0, rects[at].x0 + width, y, band(row));
    }

    // Whether a band `height` high from `y` down in region `at` meets no wrap.
    bool band_clear(std::size_t at, double y, double height) const {
        return height <= 0.0 || at >= regions.size() ||
               below_wraps(regions[at], rects[at].x0, rects[at].x0 + width, y, height) <= y;
    }

    // Whether `height` from `y` down in region `at`, and the footers right after it, fit clear of its wraps.
    bool fits(std::size_t at, double y, double height, double footers) const {
        return band_clear(at, y + height, footers) && y + height + footers <= rects[at].bottom + 0.01;
    }

    // Whether a region after `at`, empty, holds `needed` from `row` on below its wraps.
    bool later_region_holds(std::size_t at, std::size_t row, double needed) const {
        for (std::size_t r = at + 1; r < rects.size(); ++r)
            if (clear(r, rects[r].top, row, true) + needed <= rects[r].bottom + 0.01) return true;
        return false;
    }

    // The first region from `from` on that, empty, holds `height` from its top below its wraps; `from`
    // when none does.
    std::size_t first_holding(std::size_t from, double height) const {
        for (std::size_t r = from; r < rects.size(); ++r) {
            const double x0 = rects[r].x0;
            const double top = r < regions.size()
                                   ? below_wraps(regions[r], x0, x0 + width, rects[r].top, height)
                                   : rects[r].top;
            if (top + height <= rects[r].bottom + 0.01) return r;
        }
        return from;
    }

    // How many rows from `row` on, up to `end`, go with it in region `at` from `y` down: those its cells'
    // spans hold together, which fit or move on as one, unless no region holds them with the `footers`
    // after them (and, in a later region, the `repeated` rows); then one.
    std::size_t held(std::size_t at, double y, std::size_t row, std::size_t end, double footers,
                     double repeated) const {
        const std::size_t spanned = std::min<std::size_t>(std::max<std::uint64_t>(groups[row], 1), end - row);
        const double height = rows_height(t, row, spanned);
        return fits(at, y, height, footers) || later_region_holds(at, row, height + repeated) ? spanned : 1;
    }
};

// Positions every cell that begins in `row`; the cell lines were laid out from (0, 0).
void place_table_row(TableWork& t, std::uint64_t row, std::uint64_t frame, double x, double y,
                     std::vector<CellLayout>& out) {
    for (auto& cell : t.cells) {
        if (cell.layout.row != row) continue;
        CellLayout placed = cell.layout;
        const double inset = clamp_safe(placed.props.inset, 0.0, 1000.0);
        const double height = rows_height(t, row, cell.row_span);
        const double free = std::max(height - 2.0 * inset - cell.content_height, 0.0);
        double shift = 0.0;
        if (placed.props.vertical == model::VerticalAlign::Center) shift = free / 2.0;
        if (placed.props.vertical == model::VerticalAlign::Bottom) shift = free;
        placed.left = x + t.offsets[placed.column];
        placed.right = x + t.offsets[placed.column + cell.column_span];
        placed.top = y;
        placed.bottom = y + height;
        placed.frame = frame;
        const float dx = static_cast<float>(placed.left + inset);
        const float dy = static_cast<float>(y + inset + shift);
        for (auto& line : placed.lines) {
            line.x += dx;
            line.baseline += dy;
            line.frame = frame;
            shift_line_content(line, dx);
        }
        out.push_back(std::move(placed));
    }
}

// Lays out each cell's text at its columns' width; rows grow to hold their cells.
void lay_out_cells(LayoutContext& context, const FlowArguments& args, const model::Table& table,
                   std::size_t rows, std::size_t columns, TableWork& t) {
    const model::Document& document = *args.document;
    const text_engine::HyphenationContext hyphenation{&context.hyphenation, args.language};
    const CompositionJob cell_job;
    const VariableValues no_values;
    for (const model::Cell& cell : table.cells) {
        if (cell.row >= rows || cell.column >= columns) continue;
        CellWork work;
        work.row_span = std::min<std::uint64_t>(cell.row_span == 0 ? 1 : cell.row_span, rows - cell.row);
        work.column_span =
            std::min<std::uint64_t>(cell.column_span == 0 ? 1 : cell.column_span, columns - cell.column);
        ResolvedCellProps props;
        apply_cell_props(props, model::cell_look(document.styles, table, cell));
        const double inset = clamp_safe(props.inset, 0.0, 1000.0);
        const double width =
            std::max(t.offsets[cell.column + work.column_span] - t.offsets[cell.column] - 2.0 * inset, 1.0);
        std::vector<text_engine::ParagraphInput> paragraphs;
        // A list in a cell counts on from paragraph to paragraph, as in the story, but apart from it.
        NumberingState numbering;
        for (const model::Para& para : cell.paragraphs) {
            ExpandedBlock expanded = expand_paragraph(document, cell_job, para, numbering, 0, no_values);
            work.layout.texts.push_back(expanded.paragraph.text);
            if (!expanded.links.empty()) {
                work.layout.links.resize(cell.paragraphs.size());
                work.layout.links[work.layout.texts.size() - 1] = std::move(expanded.links);
            }
            paragraphs.push_back(std::move(expanded.paragraph));
        }
        text_engine::Frame frame;
        frame.shape = text_engine::FrameRect{0.0, 0.0, width, 1.0};
        frame.gutter = 12.0f;
        frame.auto_height = true;
        auto result =
            text_engine::layout_paragraphs(paragraphs, {frame}, context.fonts, hyphenation, LayoutCursor{});
        for (const auto& line : result.lines)
            work.content_height =
                std::max(work.content_height, static_cast<double>(line.baseline + line.descent));
        work.layout.lines = std::move(result.lines);
        work.layout.row = cell.row;
        work.layout.column = cell.column;
        work.layout.props = props;
        const double spanned = rows_height(t, cell.row, work.row_span);
        const double needed = work.content_height + 2.0 * inset;
        if (spanned < needed) t.heights[cell.row + work.row_span - 1] += needed - spanned;
        t.cells.push_back(std::move(work));
    }
}

double table_border(const model::Document& document, const model::Table& table) {
    const model::TableStyle* style = model::table_style_of(document.styles.tables, table);
    return style != nullptr && style->border > 0.0 ? style->border : 0.0;
}

}  // namespace

bool layout_table(LayoutContext& context, const FlowArguments& args, std::uint64_t block,
                  LayoutCursor& cursor, const std::vector<text_engine::TextRegion>& regions,
                  std::vector<BlockResult>& results) {
    const model::Table& table = std::get<model::Table>((*args.blocks)[block]);
    const auto& rects = *args.regions;
    const std::size_t columns = std::min<std::size_t>(table.columns.size(), 1000);
    const std::size_t rows = std::min<std::size_t>(table.rows.size(), 10000);
    TableWork t = sized_work(table, rows, columns);
    const std::size_t header = std::min<std::size_t>(table.header_rows, rows);
    const std::size_t footer = std::min<std::size_t>(table.footer_rows, rows - header);
    const std::size_t body_end = rows - footer;

    TableLayout layout;
    layout.block = block;
    layout.border = table_border(*args.document, table);

    lay_out_cells(context, args, table, rows, columns, t);

    const double space = clamp_safe(table.space, 0.0, 1000.0);
    std::size_t region = cursor.region;
    if (region >= rects.size()) return false;
    double y = cursor.has_position == 0
                   ? rects[region].top
                   : cursor.y + space + std::max(static_cast<double>(cursor.carried_space), 0.0) + 4.0;
    const LayoutCursor start = cursor;
    const double table_width = t.offsets.back();
    const double footer_height = rows_height(t, body_end, footer);
    const double header_height = rows_height(t, 0, header);

    double fragment_top = y;
    bool placed_here = false;
    bool body_here = false;
    bool overset = false;
    auto record_fragment = [&] {
        layout.fragments.push_back(
            {rects[region].frame, rects[region].x0, fragment_top, rects[region].x0 + table_width, y});
    };
    const std::vector<std::uint64_t> groups = span_groups(t);
    const TableWraps wraps{t, groups, rects, regions, table_width};
    auto clear_y = [&](std::size_t row) { return wraps.clear(region, y, row, !placed_here); };
    auto place = [&](std::size_t row) {
        const double clear = clear_y(row);
        if (clear > y) {
            // The rows above the wrap keep an outline of their own.
            if (y > fragment_top) record_fragment();
            y = fragment_top = clear;
        }
        place_table_row(t, row, rects[region].frame, rects[region].x0, y, layout.cells);
        y += t.heights[row];
        placed_here = true;
    };
    auto close_fragment = [&] {
        if (body_here)
            for (std::size_t r = body_end; r < rows; ++r) place(r);
        record_fragment();
    };
    std::size_t row = 0;
    while (row < body_end) {
        const bool body = row >= header;
        const double clear = clear_y(row);
        const double footers = body ? footer_height : 0.0;
        const double repeated = body ? header_height + footers : 0.0;
        const std::size_t held = wraps.held(region, clear, row, body_end, footers, repeated);
        const double band = rows_height(t, row, held);
        // The footers go right after a body row, so the band they take there must be free of wraps too.
        const bool footers_clear = wraps.band_clear(region, clear + band, footers);
        if (wraps.fits(region, clear, band, footers)) {
            for (std::size_t r = row; r < row + held; ++r) place(r);
            body_here |= row + held > header;
            row += held;
            continue;
        }
        // Below repeated headers, as with nothing placed here, moving on helps only if a later region holds
        // the row below its wraps with the headers and footers; else it is placed anyway, as a tall row is.
        const bool only_headers = header > 0 && body && !body_here && region > start.region;
        const bool below_text =
            !only_headers && std::isfinite(rects[region].bottom) && y > rects[region].top + 0.01;
        const bool wrap_in_the_way = (only_headers || clear > y || !footers_clear) &&
                                     wraps.later_region_holds(region, row, band + repeated);
        if ((placed_here && !only_headers) || below_text || wrap_in_the_way) {
            if (placed_here) close_fragment();
            if (region + 1 >= rects.size()) {
                overset = true;
                break;
            }
            ++region;
            // Headers a wrap would push down past the row after them go on to a region holding both.
            if (header > 0 && row >= header)
                region = wraps.first_holding(region, header_height + band + footers);
            y = fragment_top = rects[region].top;
            placed_here = body_here = false;
            if (row >= header)
                for (std::size_t h = 0; h < header; ++h) place(h);
            continue;
        }
        place(row);
        body_here |= body;
        ++row;
    }
    if (!overset) {
        for (std::size_t r = body_end; r < rows; ++r) place(r);
        record_fragment();
    }
    BlockResult result;
    result.content = std::move(layout);
    result.start = start;
    result.content_key = (*args.content_keys)[block];
    results.push_back(std::move(result));
    if (overset) {
        // Past the last region, as an overflowing paragraph leaves it: the flow going on after the table,
        // as when only the blocks after it changed, finds no room either and the story stays overset.
        cursor = LayoutCursor{0, 0.0f, rects.size(), 0.0f};
        return false;
    }
    cursor = LayoutCursor{};
    cursor.has_position = 1;
    cursor.y = static_cast<float>(y + space);
    cursor.region = region;
    return true;
}

}  // namespace layout::compose

#include "canvas/snapping.hpp"

#include <algorithm>
#include <cmath>

#include "layout/model/item_edit.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/templates.hpp"

namespace canvas {

namespace model = layout::model;

namespace {

double nearest_offset(std::span<const double> probes, const std::vector<double>& lines, double tolerance) {
    bool found = false;
    double best = 0.0;
    for (const double probe : probes.first(std::min<std::size_t>(probes.size(), 3))) {
        for (const double line : lines) {
            const double d = line - probe;
            if (!(std::abs(d) <= tolerance)) continue;
            if (!found || std::abs(d) < std::abs(best)) {
                best = d;
                found = true;
            }
        }
    }
    return best;
}

}  // namespace

SnapLines page_snap_lines(const model::Document& document, std::size_t page,
                          std::span<const model::Id> leave_out) {
    const model::PageSize size = model::page_size(document, page);
    SnapLines lines;
    lines.xs = {0.0, size.width / 2.0, size.width};
    lines.ys = {0.0, size.height / 2.0, size.height};

    // The margin lines: the content box places inside and outside by the page's side.
    const geometry::Rect margins = model::content_box(document, page);
    lines.xs.push_back(margins.x0);
    lines.xs.push_back(margins.x1);
    lines.ys.push_back(margins.y0);
    lines.ys.push_back(margins.y1);

    for (const geometry::Rect& column : model::page_column_rects(document, page)) {
        lines.xs.push_back(column.x0);
        lines.xs.push_back(column.x1);
    }
    for (const model::Guide& guide : model::page_guides(document, page))
        (guide.vertical ? lines.xs : lines.ys).push_back(guide.at);
    for (const model::PageDisplayItem& entry : model::page_display_items(document, page)) {
        if (std::ranges::find(leave_out, entry.item->id) != leave_out.end()) continue;
        const geometry::Rect box = model::item_extent(*entry.item);
        lines.xs.insert(lines.xs.end(), {box.x0, (box.x0 + box.x1) / 2.0, box.x1});
        lines.ys.insert(lines.ys.end(), {box.y0, (box.y0 + box.y1) / 2.0, box.y1});
    }
    return lines;
}

geometry::Point snap_to_lines(std::span<const double> x_probes, std::span<const double> y_probes,
                              const SnapLines& lines, double tolerance) {
    return {nearest_offset(x_probes, lines.xs, tolerance), nearest_offset(y_probes, lines.ys, tolerance)};
}

}  // namespace canvas

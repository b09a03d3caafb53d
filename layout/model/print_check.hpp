#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "layout/model/color.hpp"

namespace layout::model {

// A concrete colour a paint puts on the page: a process or a spot colour, never a swatch reference.
using PaintColor = Color;

// The colours of a paint with its swatch references resolved: none for no paint, one for a solid paint
// (its tint not applied), one per stop of a gradient in stop order.
std::vector<PaintColor> paint_colors(const Paint& paint, const SwatchBook& book);

// What orders print-check findings: warnings before hints, then findings without a page before those on
// pages, in ascending page order.
struct PrintFindingOrder {
    bool warning = false;
    std::optional<std::uint64_t> page;
};

inline bool print_finding_before(const PrintFindingOrder& a, const PrintFindingOrder& b) {
    if (a.warning != b.warning) return a.warning;
    if (a.page.has_value() != b.page.has_value()) return !a.page.has_value();
    return a.page.has_value() && *a.page < *b.page;
}

// Sorts findings in place; findings equal on both keys keep the order the check produced them in.
// `order_of(finding)` gives a PrintFindingOrder.
template <typename Finding, typename OrderOf>
void sort_print_findings(std::vector<Finding>& findings, OrderOf order_of) {
    std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
        return print_finding_before(order_of(a), order_of(b));
    });
}

}  // namespace layout::model

#include "layout/model/page_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace layout::model {
namespace {

// The larger of a value and a floor; a floor that is not a number does not count.
double at_least(double value, double floor) {
    return std::isnan(floor) ? value : std::max(value, floor);
}

}  // namespace

bool is_left_page(const Setup& setup, std::size_t index) {
    return setup.facing && index % 2 == 1;
}

PageSize page_size(const Document& document, std::size_t index) {
    if (index < document.pages.size() && document.pages[index].size) return *document.pages[index].size;
    return {document.setup.width, document.setup.height};
}

Rect content_box(const Document& document, std::size_t index) {
    const PageSize size = page_size(document, index);
    const Margins& m = document.setup.margins;
    const bool left_page = is_left_page(document.setup, index);
    const double left = left_page ? m.outside : m.inside;
    const double right = left_page ? m.inside : m.outside;
    Rect box;
    box.x0 = left;
    box.y0 = m.top;
    box.x1 = at_least(size.width - right, box.x0);
    box.y1 = at_least(size.height - m.bottom, box.y0);
    return box;
}

std::vector<Rect> page_column_rects(const Document& document, std::size_t index) {
    const Rect box = content_box(document, index);
    const std::size_t n = std::max<std::size_t>(document.setup.columns, 1);
    const double gutter = std::isnan(document.setup.gutter) ? 0.0 : std::max(document.setup.gutter, 0.0);
    double width = (box.x1 - box.x0 - static_cast<double>(n - 1) * gutter) / static_cast<double>(n);
    width = std::isnan(width) ? 1.0 : std::max(width, 1.0);
    std::vector<Rect> columns;
    columns.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = box.x0 + static_cast<double>(i) * (width + gutter);
        columns.push_back({x, box.y0, x + width, box.y1});
    }
    return columns;
}

std::vector<std::vector<std::size_t>> page_spreads(bool facing, std::size_t page_count) {
    std::vector<std::vector<std::size_t>> spreads;
    if (!facing) {
        for (std::size_t i = 0; i < page_count; ++i) spreads.push_back({i});
        return spreads;
    }
    if (page_count == 0) return spreads;
    spreads.push_back({0});
    for (std::size_t i = 1; i < page_count; i += 2) {
        if (i + 1 < page_count) {
            spreads.push_back({i, i + 1});
        } else {
            spreads.push_back({i});
        }
    }
    return spreads;
}

std::vector<std::size_t> normalize_page_list(std::size_t page_count, std::span<const std::size_t> pages) {
    std::vector<std::size_t> out;
    if (pages.empty()) {
        out.reserve(page_count);
        for (std::size_t i = 0; i < page_count; ++i) out.push_back(i);
        return out;
    }
    for (std::size_t page : pages) {
        if (page < page_count) out.push_back(page);
    }
    return out;
}

Setup default_page_setup() {
    return Setup{};
}

const Section* numbering_section(const std::vector<Section>& sections, std::uint64_t page) {
    const Section* chosen = nullptr;
    for (const Section& section : sections) {
        if (section.start <= page && (chosen == nullptr || section.start >= chosen->start)) chosen = &section;
    }
    return chosen;
}

std::string page_label(const std::vector<Section>& sections, std::uint64_t page) {
    const Section* section = numbering_section(sections, page);
    if (section == nullptr) return std::to_string(page + 1);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t distance = page - section->start;
    const std::uint64_t number =
        distance >= kMax - section->first_number ? kMax : section->first_number + distance;
    return section->prefix + format_numbering(static_cast<std::uint32_t>(number), section->style);
}

std::string page_label(const Document& document, std::size_t index) {
    return page_label(document.sections, index);
}

}  // namespace layout::model

#include "layout/model/edge_index.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace layout::model {

BoxIndex::BoxIndex(const std::vector<geometry::Rect>& boxes) {
    if (boxes.empty()) return;
    order_.resize(boxes.size());
    std::iota(order_.begin(), order_.end(), 0);
    const auto center_x = [&](std::size_t i) { return boxes[i].x0 + boxes[i].x1; };
    const auto center_y = [&](std::size_t i) { return boxes[i].y0 + boxes[i].y1; };
    std::sort(order_.begin(), order_.end(),
              [&](std::size_t a, std::size_t b) { return center_x(a) < center_x(b); });
    const double leaves = std::ceil(static_cast<double>(boxes.size()) / kFanout);
    const std::size_t slices = static_cast<std::size_t>(std::max(1.0, std::ceil(std::sqrt(leaves))));
    const std::size_t per_slice = (boxes.size() + slices - 1) / slices;
    for (std::size_t start = 0; start < order_.size(); start += per_slice) {
        const auto first = order_.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last =
            order_.begin() + static_cast<std::ptrdiff_t>(std::min(start + per_slice, order_.size()));
        std::sort(first, last, [&](std::size_t a, std::size_t b) { return center_y(a) < center_y(b); });
    }
    std::vector<geometry::Rect> level;
    level.reserve(order_.size());
    for (std::size_t i : order_) level.push_back(boxes[i]);
    levels_.push_back(std::move(level));
    while (levels_.back().size() > 1) {
        const std::vector<geometry::Rect>& below = levels_.back();
        std::vector<geometry::Rect> above;
        above.reserve(below.size() / kFanout + 1);
        for (std::size_t start = 0; start < below.size(); start += kFanout) {
            geometry::Rect box = below[start];
            for (std::size_t i = start + 1; i < std::min(start + kFanout, below.size()); ++i)
                box = box.united(below[i]);
            above.push_back(box);
        }
        levels_.push_back(std::move(above));
    }
}

}  // namespace layout::model

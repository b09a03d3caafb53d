#pragma once

#include <cstddef>
#include <vector>

#include "geometry/rect.hpp"

namespace layout::model {

// A static R-tree of boxes packed in one pass (sort-tile-recursive), answering which boxes meet a query box.
class BoxIndex {
  public:
    explicit BoxIndex(const std::vector<geometry::Rect>& boxes);

    // Calls visit(index) for each box that meets `query`, in no fixed order.
    template <typename Visit>
    void query(const geometry::Rect& query, Visit&& visit) const {
        if (levels_.empty()) return;
        visit_node(query, levels_.size() - 1, 0, visit);
    }

  private:
    static constexpr std::size_t kFanout = 16;

    template <typename Visit>
    void visit_node(const geometry::Rect& query, std::size_t level, std::size_t node, Visit& visit) const {
        const std::vector<geometry::Rect>& boxes = levels_[level];
        if (!boxes[node].intersects(query)) return;
        if (level == 0) {
            visit(order_[node]);
            return;
        }
        const std::size_t first = node * kFanout;
        const std::size_t last = std::min(first + kFanout, levels_[level - 1].size());
        for (std::size_t child = first; child < last; ++child) visit_node(query, level - 1, child, visit);
    }

    std::vector<std::size_t> order_;                   // box index of each leaf
    std::vector<std::vector<geometry::Rect>> levels_;  // leaves first, the root level last
};

}  // namespace layout::model

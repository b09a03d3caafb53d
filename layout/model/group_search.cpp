#include "layout/model/group_search.hpp"

#include <algorithm>

namespace layout::model {

void find_in_groups(std::vector<Item>& items, std::span<const Id> ids, std::vector<Item>& out) {
    std::vector<Item> kept;
    kept.reserve(items.size());
    for (Item& item : items) {
        if (std::find(ids.begin(), ids.end(), item.id) != ids.end()) {
            out.push_back(std::move(item));
            continue;
        }
        if (Group* group = as_group(item)) find_in_groups(group->items, ids, out);
        kept.push_back(std::move(item));
    }
    items = std::move(kept);
}

}  // namespace layout::model

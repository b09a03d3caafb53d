#pragma once

#include <span>
#include <vector>

#include "layout/model/item.hpp"

namespace layout::model {

// Takes every listed item out of the list, keeping the order of the rest, and appends it to `out`; inside a
// group that is not itself listed it does the same at any depth. A listed group is taken whole.
void find_in_groups(std::vector<Item>& items, std::span<const Id> ids, std::vector<Item>& out);

}  // namespace layout::model

#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace layout::model {

// Identity of an item, story, page template, layer or picture asset, drawn from Document::next_id.
using Id = std::uint64_t;

// Takes the next id from a counter: 0 is never handed out, even when the counter wraps.
inline Id take_id(std::uint64_t& next_id) {
    const Id id = next_id == 0 ? 1 : next_id;
    next_id = id + 1;
    return id;
}

// A set of ids kept in ascending order without repeats.
class IdSet {
  public:
    IdSet() = default;
    IdSet(std::initializer_list<Id> ids) {
        for (Id id : ids) insert(id);
    }

    bool empty() const { return ids_.empty(); }
    std::size_t size() const { return ids_.size(); }
    auto begin() const { return ids_.begin(); }
    auto end() const { return ids_.end(); }

    bool contains(Id id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
    void insert(Id id) {
        auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (it == ids_.end() || *it != id) ids_.insert(it, id);
    }
    bool erase(Id id) {
        auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (it == ids_.end() || *it != id) return false;
        ids_.erase(it);
        return true;
    }

    friend bool operator==(const IdSet&, const IdSet&) = default;

  private:
    std::vector<Id> ids_;
};

}  // namespace layout::model

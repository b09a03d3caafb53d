#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "base/cow_vector.hpp"

namespace base {

// A value worked out for each chunk of a list, kept from one look at the list to the next: a chunk the
// list still holds is not read again. The memo holds the chunks it saw, which keeps them from being
// changed in place or their addresses from being reused, but not the list itself: a look at a long list
// reads its table of chunks and copies only the chunks that are new to it.
template <typename T, typename Value>
class ChunkMemo {
  public:
    // The value of each chunk of `list`, `value_of(chunk)` worked out only for chunks not seen before.
    template <typename ValueOf>
    const std::vector<Value>& update(const CowVector<T>& list, ValueOf&& value_of) {
        const std::size_t count = list.chunk_count();
        // After an edit in place, each chunk stands where it stood, the one copied or not. A group of
        // chunks that stood at the same place at the last look holds the same chunks and is passed whole;
        // only groups seen at the last look count, as the groups' bounds move while the chunks stay.
        if (count == held_.size()) {
            std::size_t g = 0;
            for (std::size_t c = 0; c < count; ++g) {
                const auto group = list.chunk_group(c);
                const std::size_t end = group.first + group.count;
                if (g < groups_.size() && groups_[g].first == c && groups_[g].held.get() == group.id) {
                    c = end;
                    continue;
                }
                for (; c < end; ++c)
                    if (list.chunk_id(c) != held_[c].get()) {
                        values_[c] = value_of(list.chunk(c));
                        held_[c] = list.chunk_held(c);
                    }
                const SeenGroup seen{group.first, list.group_held(group.first)};
                if (g < groups_.size())
                    groups_[g] = seen;
                else
                    groups_.push_back(seen);
            }
            groups_.resize(g);
            return values_;
        }
        // Otherwise a chunk seen before, wherever it stood then, keeps the value worked out then.
        const std::vector<std::size_t> seen = matching_in_order(
            count, held_.size(), [&](std::size_t c) { return list.chunk_id(c); },
            [&](std::size_t c) -> const void* { return held_[c].get(); });
        std::vector<Held> held(count);
        std::vector<Value> values(count);
        for (std::size_t c = 0; c < count; ++c) {
            if (seen[c] != npos) {
                held[c] = std::move(held_[seen[c]]);
                values[c] = std::move(values_[seen[c]]);
            } else {
                held[c] = list.chunk_held(c);
                values[c] = value_of(list.chunk(c));
            }
        }
        held_ = std::move(held);
        values_ = std::move(values);
        groups_.clear();
        for (std::size_t c = 0; c < count; c += list.chunk_group(c).count)
            groups_.push_back({c, list.group_held(c)});
        return values_;
    }

    const std::vector<Value>& values() const { return values_; }

  private:
    using Held = std::shared_ptr<const std::vector<T>>;
    static constexpr std::size_t npos = CowVector<T>::npos;

    std::vector<Held> held_;
    std::vector<Value> values_;
    // Each group of the list at the last look, and the chunk it starts at.
    struct SeenGroup {
        std::size_t first = 0;
        std::shared_ptr<const void> held;
    };
    std::vector<SeenGroup> groups_;
};

}  // namespace base

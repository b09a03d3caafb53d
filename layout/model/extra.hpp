#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_value.hpp"

namespace layout::model {

// The members of a record's JSON object that this version does not know, kept in the order they were
// read so that they are written back unchanged. Two maps are equal when they hold the same keys with
// equal values, whatever their order; values compare with objects regardless of key order, arrays element by
// element and numbers by value.
class Extra {
  public:
    using Entry = std::pair<std::string, base::json::Value>;

    Extra() = default;
    Extra(std::initializer_list<Entry> entries);

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const base::json::Value* find(std::string_view key) const;
    base::json::Value* find(std::string_view key);

    // Replaces the value of a key already present in its place; a new key goes to the end.
    void insert(std::string_view key, base::json::Value value);
    // Takes a key out, keeping the order of the others; false when it was not there.
    bool remove(std::string_view key);

    friend bool operator==(const Extra& a, const Extra& b);

  private:
    std::vector<Entry> entries_;
};

}  // namespace layout::model

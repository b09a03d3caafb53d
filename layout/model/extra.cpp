#include "layout/model/extra.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace layout::model {
namespace {

using base::json::Kind;
using base::json::Value;

bool is_number(Kind kind) {
    return kind == Kind::u64 || kind == Kind::i64 || kind == Kind::f64;
}

// Numbers by value whatever their storage: 1 and 1.0 are equal, a NaN equals nothing.
bool numbers_equal(const Value& a, const Value& b) {
    if (a.kind() == b.kind()) {
        if (a.is_u64()) return a.as_u64() == b.as_u64();
        if (a.is_i64()) return a.as_i64() == b.as_i64();
        return a.as_f64() == b.as_f64();
    }
    if (a.is_f64() || b.is_f64()) {
        const Value& f = a.is_f64() ? a : b;
        const Value& n = a.is_f64() ? b : a;
        const double d = f.as_f64();
        // Compared exactly: the float must be a whole number that the integer type holds.
        if (n.is_u64())
            return d >= 0.0 && d < 18446744073709551616.0 && d == std::floor(d) &&
                   static_cast<std::uint64_t>(d) == n.as_u64();
        return d >= -9223372036854775808.0 && d < 0.0 && d == std::floor(d) &&
               static_cast<std::int64_t>(d) == n.as_i64();
    }
    return false;  // a negative integer never equals an unsigned one
}

bool json_equal(const Value& a, const Value& b) {
    if (is_number(a.kind()) && is_number(b.kind())) return numbers_equal(a, b);
    if (a.kind() != b.kind()) return false;
    if (a.is_array()) {
        const auto x = a.items();
        const auto y = b.items();
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), json_equal);
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (const base::json::Member& member : a.members()) {
            const Value* other = b.find(member.key());
            if (other == nullptr || !json_equal(member.value, *other)) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

Extra::Extra(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) insert(entry.first, entry.second);
}

const base::json::Value* Extra::find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

base::json::Value* Extra::find(std::string_view key) {
    for (Entry& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

void Extra::insert(std::string_view key, base::json::Value value) {
    if (base::json::Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

bool Extra::remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

bool operator==(const Extra& a, const Extra& b) {
    if (a.size() != b.size()) return false;
    // Keys are unique within a map, so equal sizes and every key of one found equal in the other suffice.
    for (const Extra::Entry& entry : a) {
        const base::json::Value* other = b.find(entry.first);
        if (other == nullptr || !json_equal(*other, entry.second)) return false;
    }
    return true;
}

}  // namespace layout::model

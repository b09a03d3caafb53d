#pragma once

#include <cstddef>

#include "base/json_value.hpp"

namespace base::json::detail {

// Builds arrays and objects from elements gathered elsewhere (the parser's scratch stacks), moving
// them bitwise into one exactly sized block; the sources are left empty.
class Builder {
  public:
    static Value array_from(Value* items, std::size_t count);
    static Value object_from(Member* members, std::size_t count);
    // The heap block a value owns, or nullptr: lets a tree walk prefetch what comes next.
    static const void* block_of(const Value& value) noexcept {
        return value.tag() >= Value::tag_long_string ? value.payload<const void*>() : nullptr;
    }
    // The bytes of a key kept inside its member, zero-padded, or 0 when it is on the heap or empty.
    static std::uint64_t inline_key(const Member& member) noexcept {
        return member.key_.on_heap() ? 0 : member.key_.raw_;
    }
    // Empties a member whose bytes were moved elsewhere, without freeing what it owned.
    static void forget(Member& member) noexcept {
        member.key_.raw_ = 0;
        member.value.set_tag(Value::tag_null);
    }
};

std::uint64_t hash_key(std::string_view key) noexcept;

}  // namespace base::json::detail

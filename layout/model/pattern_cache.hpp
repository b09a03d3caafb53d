#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "layout/model/regex.hpp"

namespace layout::model {

inline constexpr std::size_t kMostCachedPatternBytes = 500;
inline constexpr std::size_t kPatternCacheEntries = 256;

// The compiled pattern of an automatic style rule, case-sensitive, from this thread's cache; none for an
// empty pattern, one over 500 bytes, or one that does not compile (which is remembered too).
std::shared_ptr<const Regex> cached_regex(std::string_view pattern);

// Entries in this thread's cache.
std::size_t pattern_cache_size();

}  // namespace layout::model

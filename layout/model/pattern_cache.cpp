#include "layout/model/pattern_cache.hpp"

#include <string>
#include <unordered_map>

namespace layout::model {
namespace {

// Per thread and never locked: composition asks for the same few rule patterns over many paragraphs.
std::unordered_map<std::string, std::shared_ptr<const Regex>>& thread_cache() {
    thread_local std::unordered_map<std::string, std::shared_ptr<const Regex>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Regex> cached_regex(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > kMostCachedPatternBytes) return nullptr;
    auto& cache = thread_cache();
    if (cache.size() > kPatternCacheEntries) cache.clear();
    const std::string key(pattern);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto compiled = Regex::compile(pattern, false);
    std::shared_ptr<const Regex> stored = compiled ? *compiled : nullptr;
    cache.emplace(key, stored);
    return stored;
}

std::size_t pattern_cache_size() {
    return thread_cache().size();
}

}  // namespace layout::model

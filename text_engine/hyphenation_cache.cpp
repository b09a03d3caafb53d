#include "text_engine/hyphenation_cache.hpp"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace text_engine {
namespace {

// Words spread over several locks, so that threads looking up different words rarely meet.
constexpr std::size_t kShards = 16;

// Cheaper than the map's own hash, which is then worked out once.
std::size_t shard_of(const HyphenationKey& key) {
    const std::string& w = key.word;
    if (w.empty()) return 0;
    return (w.size() * 31 + static_cast<unsigned char>(w.front()) * 7 +
            static_cast<unsigned char>(w.back())) %
           kShards;
}

}  // namespace

struct HyphenationCache::Shard {
    mutable std::shared_mutex mutex;
    std::unordered_map<HyphenationKey, std::vector<std::uint64_t>, HyphenationKeyHash> words;
};

HyphenationCache::HyphenationCache(std::size_t capacity)
    : shards_(std::make_unique<Shard[]>(kShards)),
      shard_capacity_(std::max<std::size_t>(capacity / kShards, 1)) {}

HyphenationCache::HyphenationCache(HyphenationCache&&) noexcept = default;
HyphenationCache& HyphenationCache::operator=(HyphenationCache&&) noexcept = default;
HyphenationCache::~HyphenationCache() = default;

bool HyphenationCache::find(const HyphenationKey& key, std::vector<std::uint64_t>& points) const {
    const Shard& shard = shards_[shard_of(key)];
    const std::shared_lock lock(shard.mutex);
    auto found = shard.words.find(key);
    if (found == shard.words.end()) return false;
    points.assign(found->second.begin(), found->second.end());
    return true;
}

void HyphenationCache::store(const HyphenationKey& key, std::span<const std::uint64_t> points) {
    Shard& shard = shards_[shard_of(key)];
    const std::unique_lock lock(shard.mutex);
    if (shard.words.size() >= shard_capacity_ && !shard.words.contains(key)) shard.words.clear();
    shard.words.insert_or_assign(key, std::vector<std::uint64_t>(points.begin(), points.end()));
}

std::size_t HyphenationCache::size() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kShards; ++i) {
        const std::shared_lock lock(shards_[i].mutex);
        n += shards_[i].words.size();
    }
    return n;
}

void HyphenationCache::clear() {
    for (std::size_t i = 0; i < kShards; ++i) {
        const std::unique_lock lock(shards_[i].mutex);
        shards_[i].words.clear();
    }
}

}  // namespace text_engine

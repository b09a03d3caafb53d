#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace text_engine {

struct HyphenationKey {
    std::string language;  // primary subtag
    std::string word;      // lower case
    friend bool operator==(const HyphenationKey&, const HyphenationKey&) = default;
};

struct HyphenationKeyHash {
    std::size_t operator()(const HyphenationKey& key) const {
        std::size_t h = std::hash<std::string>{}(key.word);
        return h ^ (std::hash<std::string>{}(key.language) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

// Character positions after which a word may be broken, by language and lower-case word. The threads
// that prepare paragraphs read and fill it at once; it holds at most `capacity` words, a full part of
// it being emptied whole before the next word goes in.
class HyphenationCache {
  public:
    static constexpr std::size_t kDefaultCapacity = 32768;

    explicit HyphenationCache(std::size_t capacity = kDefaultCapacity);
    HyphenationCache(HyphenationCache&&) noexcept;
    HyphenationCache& operator=(HyphenationCache&&) noexcept;
    ~HyphenationCache();

    // Copies the word's positions into `points`; false when the cache does not hold the word.
    bool find(const HyphenationKey& key, std::vector<std::uint64_t>& points) const;
    void store(const HyphenationKey& key, std::span<const std::uint64_t> points);
    std::size_t size() const;
    void clear();

  private:
    struct Shard;
    std::unique_ptr<Shard[]> shards_;
    std::size_t shard_capacity_ = 0;
};

}  // namespace text_engine

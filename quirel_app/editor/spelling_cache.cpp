#include "quirel_app/editor/spelling_cache.hpp"

namespace quirel_app::editor::spelling {
namespace {

std::optional<bool> remembered(SpellingCache& cache, const WordKeyView& key) {
    const std::scoped_lock lock(cache.mutex);
    const auto found = cache.results.find(key);
    if (found == cache.results.end()) return std::nullopt;
    return found->second;
}

}  // namespace

bool check_word_cached(SpellingCache& cache, std::string_view word, std::string_view language) {
    if (const auto answer = remembered(cache, {word, language})) return *answer;
    // The checker may be slow; other passes keep reading the cache meanwhile.
    const bool correct = cache.checker->check_word(word, language);
    const std::scoped_lock lock(cache.mutex);
    if (cache.results.size() > most_cached_words) cache.results.clear();
    cache.results.insert_or_assign(WordKey(word, language), correct);
    return correct;
}

bool check_word_within_budget(CheckBudget& budget, std::string_view word, std::string_view language) {
    if (const auto answer = remembered(budget.cache, {word, language})) {
        return *answer;
    }
    if (budget.remaining > 0) {
        --budget.remaining;
        return check_word_cached(budget.cache, word, language);
    }
    budget.exhausted = true;
    return true;
}

void clear_spelling_cache(SpellingCache& cache) {
    const std::scoped_lock lock(cache.mutex);
    cache.results.clear();
}

}  // namespace quirel_app::editor::spelling

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "shell/spell_checker.hpp"

namespace quirel_app::editor::spelling {

inline constexpr std::size_t most_cached_words = 50000;
inline constexpr std::size_t spelling_marks_budget = 150;

using WordKey = std::pair<std::string, std::string>;
using WordKeyView = std::pair<std::string_view, std::string_view>;

// Looked up by views, so a remembered word costs no copies.
struct WordKeyHash {
    using is_transparent = void;
    std::size_t operator()(const WordKeyView& key) const noexcept {
        const std::size_t word = std::hash<std::string_view>{}(key.first);
        return word ^ (std::hash<std::string_view>{}(key.second) + 0x9e3779b97f4a7c15ULL + (word << 6) +
                       (word >> 2));
    }
    std::size_t operator()(const WordKey& key) const noexcept {
        return (*this)(WordKeyView(key.first, key.second));
    }
};

struct WordKeyEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const noexcept {
        return std::string_view(a.first) == std::string_view(b.first) &&
               std::string_view(a.second) == std::string_view(b.second);
    }
};

// The spell checker with the answers it gave, by (word, language); true means spelled correctly.
// Shared between the editor and every pass that checks words.
struct SpellingCache {
    std::shared_ptr<shell::SpellChecker> checker;
    std::mutex mutex;
    std::unordered_map<WordKey, bool, WordKeyHash, WordKeyEqual> results;
    // The checker's dictionaries the results were given with.
    std::uint64_t dictionaries_version = 0;
};

// One pass that may send only so many new words to the checker.
struct CheckBudget {
    SpellingCache& cache;
    std::size_t remaining = spelling_marks_budget;
    bool exhausted = false;
};

bool check_word_cached(SpellingCache& cache, std::string_view word, std::string_view language);
// A word that finds no budget left counts as correct for this pass and sets `exhausted`.
bool check_word_within_budget(CheckBudget& budget, std::string_view word, std::string_view language);
void clear_spelling_cache(SpellingCache& cache);

}  // namespace quirel_app::editor::spelling

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Longer words (in UTF-8 bytes) are never checked: they count as correct and get no guesses.
inline constexpr std::size_t max_checked_word = 64;
inline constexpr std::size_t max_word_guesses = 12;

// The spell checker every window shares. Callable from any thread; nothing reports an error.
class SpellChecker {
  public:
    virtual ~SpellChecker() = default;

    // True when the word counts as correctly spelled in the language ("en", "de-DE", "pt_BR"...).
    virtual bool check_word(std::string_view word, std::string_view language) = 0;
    // At most 12 guesses, best first.
    virtual std::vector<std::string> word_guesses(std::string_view word, std::string_view language) = 0;
    // Accepted in every language from now on, and at every later start.
    virtual void learn_word(std::string_view word) = 0;
    // Accepted in every language until the process ends.
    virtual void ignore_word(std::string_view word) = 0;
    virtual std::vector<std::string> spelling_languages() = 0;
    // Changes when dictionaries are installed or removed; the checker then uses those there are.
    virtual std::uint64_t dictionaries_version() { return 0; }
};

// The process's one checker, made on first use: the installed Hunspell dictionaries, with the
// learned words kept in the data folder.
std::shared_ptr<SpellChecker> spell_checker();

}  // namespace shell

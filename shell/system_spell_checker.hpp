#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shell/spell_checker.hpp"

namespace shell {

// Where Debian installs the Hunspell dictionaries.
inline constexpr const char* system_dictionary_folder = "/usr/share/hunspell";

// One installed dictionary: "{language}.aff" and "{language}.dic" side by side.
struct DictionaryFiles {
    std::string language;
    std::filesystem::path aff;
    std::filesystem::path dic;
};

// The dictionaries of `folder`, by language name. Names linked to the same files are each listed.
std::vector<DictionaryFiles> find_dictionaries(const std::filesystem::path& folder);

// The spell checker on Hunspell. Dictionaries are opened when a language first needs them and
// shared by every name that links to the same files; each handle has its own lock.
class SystemSpellChecker final : public SpellChecker {
  public:
    // `words_file` keeps the learned words, one a line; none keeps them for this run only.
    // `fallback_language` serves codes that no dictionary matches.
    SystemSpellChecker(std::vector<DictionaryFiles> dictionaries,
                       std::optional<std::filesystem::path> words_file, std::string fallback_language);
    // The dictionaries of `folder`, looked for again when the folder changes.
    SystemSpellChecker(std::filesystem::path folder, std::optional<std::filesystem::path> words_file,
                       std::string fallback_language);
    ~SystemSpellChecker() override;

    bool check_word(std::string_view word, std::string_view language) override;
    std::vector<std::string> word_guesses(std::string_view word, std::string_view language) override;
    void learn_word(std::string_view word) override;
    void ignore_word(std::string_view word) override;
    std::vector<std::string> spelling_languages() override;
    std::uint64_t dictionaries_version() override;

  private:
    struct Dictionary;

    // Under `cache_mutex_`: takes `dictionaries` in place of those there were.
    void use_dictionaries(std::vector<DictionaryFiles> dictionaries);
    // The dictionary serving a code; none when nothing is installed. A check under way keeps its
    // dictionary while the set changes.
    std::shared_ptr<Dictionary> dictionary_for(std::string_view language);
    bool is_ignored(std::string_view word);

    std::string fallback_language_;
    std::optional<std::filesystem::path> folder_;
    std::filesystem::file_time_type folder_time_;
    std::uint64_t version_ = 0;

    // Guards the dictionaries, their languages and the version.
    std::mutex cache_mutex_;
    std::vector<std::string> languages_;
    std::vector<std::size_t> dictionary_of_language_;
    std::vector<std::shared_ptr<Dictionary>> dictionaries_;
    std::optional<std::size_t> fallback_;
    std::unordered_map<std::string, std::optional<std::size_t>> language_cache_;

    std::mutex words_mutex_;
    std::vector<std::string> learned_;
    std::atomic<std::size_t> learned_count_{0};
    std::unordered_set<std::string> ignored_;
    std::optional<std::filesystem::path> words_file_;
};

}  // namespace shell

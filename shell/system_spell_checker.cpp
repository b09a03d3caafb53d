#include "shell/system_spell_checker.hpp"

#include <iconv.h>
#include <hunspell.hxx>

#include <algorithm>
#include <cerrno>
#include <set>

#include "base/log.hpp"
#include "platform/data_dir.hpp"
#include "shell/read_small_file.hpp"
#include "shell/spell_language.hpp"
#include "shell/write_state_file.hpp"
#include "texts/language.hpp"
#include "texts/system_language.hpp"

namespace shell {
namespace {

constexpr const char* log_target = "shell::spelling";

// Hunspell keeps a process-wide character table that each handle's construction and destruction
// counts without a lock, so handles are made and destroyed one at a time.
std::mutex& hunspell_lifetime_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Converts between UTF-8 and a dictionary's SET encoding; the identity for UTF-8 dictionaries.
class Converter {
  public:
    Converter() = default;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (handle_ != invalid()) ::iconv_close(handle_);
    }

    bool open(const std::string& to, const std::string& from) {
        if (to == from) return true;
        handle_ = ::iconv_open(to.c_str(), from.c_str());
        return handle_ != invalid();
    }

    // None when a character has no form in the target encoding.
    std::optional<std::string> convert(std::string_view text) {
        if (handle_ == invalid()) return std::string(text);
        ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out(text.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t in_left = text.size();
        char* next = out.data();
        std::size_t out_left = out.size();
        if (::iconv(handle_, &in, &in_left, &next, &out_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        if (::iconv(handle_, nullptr, nullptr, &next, &out_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - out_left);
        return out;
    }

  private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t handle_ = invalid();
};

// Hunspell's SET names as iconv knows them.
std::string iconv_name(std::string set) {
    if (set.starts_with("microsoft-")) set = set.substr(10);
    std::ranges::transform(set, set.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    if (set == "UTF8") return "UTF-8";
    return set;
}

}  // namespace

struct SystemSpellChecker::Dictionary {
    ~Dictionary() {
        std::lock_guard lock(hunspell_lifetime_mutex());
        handle.reset();
    }

    DictionaryFiles files;
    std::mutex mutex;
    bool opened = false;
    std::unique_ptr<Hunspell> handle;
    Converter to_dictionary;
    Converter from_dictionary;
    std::size_t learned_added = 0;

    // Under `mutex`: the handle, opened on first use, with every learned word added.
    Hunspell* ready(SystemSpellChecker& checker) {
        if (!opened) {
            opened = true;
            std::unique_ptr<Hunspell> made;
            {
                std::lock_guard lock(hunspell_lifetime_mutex());
                made = std::make_unique<Hunspell>(files.aff.c_str(), files.dic.c_str());
            }
            const std::string set = iconv_name(made->get_dict_encoding());
            if (to_dictionary.open(set, "UTF-8") && from_dictionary.open("UTF-8", set)) {
                handle = std::move(made);
            } else {
                {
                    std::lock_guard lock(hunspell_lifetime_mutex());
                    made.reset();
                }
                base::log(base::LogLevel::Warn, log_target,
                          "the dictionary " + files.dic.string() + " has an unknown encoding: " + set);
            }
        }
        if (!handle) return nullptr;
        if (learned_added < checker.learned_count_.load()) {
            std::vector<std::string> words;
            {
                std::lock_guard lock(checker.words_mutex_);
                words.assign(checker.learned_.begin() + static_cast<std::ptrdiff_t>(learned_added),
                             checker.learned_.end());
            }
            for (const std::string& word : words) {
                if (auto converted = to_dictionary.convert(word)) handle->add(*converted);
            }
            learned_added += words.size();
        }
        return handle.get();
    }
};

std::vector<DictionaryFiles> find_dictionaries(const std::filesystem::path& folder) {
    std::vector<DictionaryFiles> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& dic = entry.path();
        if (dic.extension() != ".dic") continue;
        std::filesystem::path aff = dic;
        aff.replace_extension(".aff");
        std::error_code status;
        if (!std::filesystem::is_regular_file(dic, status) || !std::filesystem::is_regular_file(aff, status))
            continue;
        found.push_back({dic.stem().string(), aff, dic});
    }
    std::ranges::sort(found, {}, &DictionaryFiles::language);
    return found;
}

SystemSpellChecker::SystemSpellChecker(std::vector<DictionaryFiles> dictionaries,
                                       std::optional<std::filesystem::path> words_file,
                                       std::string fallback_language)
    : fallback_language_(std::move(fallback_language)), words_file_(std::move(words_file)) {
    use_dictionaries(std::move(dictionaries));
    if (words_file_) {
        if (auto content = read_small_file(*words_file_)) {
            std::set<std::string> seen;
            std::string_view rest = *content;
            while (!rest.empty()) {
                const std::size_t end = std::min(rest.find('\n'), rest.size());
                std::string word(rest.substr(0, end));
                rest.remove_prefix(std::min(end + 1, rest.size()));
                if (!word.empty() && word.size() <= max_checked_word && seen.insert(word).second) {
                    learned_.push_back(std::move(word));
                }
            }
            learned_count_.store(learned_.size());
        }
    }
}

SystemSpellChecker::SystemSpellChecker(std::filesystem::path folder,
                                       std::optional<std::filesystem::path> words_file,
                                       std::string fallback_language)
    : SystemSpellChecker(find_dictionaries(folder), std::move(words_file), std::move(fallback_language)) {
    std::error_code error;
    folder_time_ = std::filesystem::last_write_time(folder, error);
    folder_ = std::move(folder);
}

SystemSpellChecker::~SystemSpellChecker() = default;

void SystemSpellChecker::use_dictionaries(std::vector<DictionaryFiles> dictionaries) {
    languages_.clear();
    dictionary_of_language_.clear();
    dictionaries_.clear();
    language_cache_.clear();
    // Names linked to the same files share one handle.
    std::vector<std::filesystem::path> opened_paths;
    for (DictionaryFiles& files : dictionaries) {
        std::error_code error;
        std::filesystem::path canonical = std::filesystem::canonical(files.dic, error);
        if (error) canonical = files.dic;
        auto same = std::ranges::find(opened_paths, canonical);
        languages_.push_back(files.language);
        if (same != opened_paths.end()) {
            dictionary_of_language_.push_back(static_cast<std::size_t>(same - opened_paths.begin()));
            continue;
        }
        dictionary_of_language_.push_back(opened_paths.size());
        opened_paths.push_back(canonical);
        auto dictionary = std::make_shared<Dictionary>();
        dictionary->files = std::move(files);
        dictionaries_.push_back(std::move(dictionary));
    }
    fallback_ = match_spell_language(fallback_language_, languages_);
    if (!fallback_ && !languages_.empty()) fallback_ = 0;
}

std::uint64_t SystemSpellChecker::dictionaries_version() {
    if (!folder_) return 0;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(*folder_, error);
    std::lock_guard lock(cache_mutex_);
    if (time != folder_time_) {
        folder_time_ = time;
        use_dictionaries(find_dictionaries(*folder_));
        ++version_;
    }
    return version_;
}

std::shared_ptr<SystemSpellChecker::Dictionary> SystemSpellChecker::dictionary_for(
    std::string_view language) {
    std::lock_guard lock(cache_mutex_);
    std::optional<std::size_t> match;
    auto cached = language_cache_.find(std::string(language));
    if (cached != language_cache_.end()) {
        match = cached->second;
    } else {
        match = match_spell_language(language, languages_);
        language_cache_.emplace(std::string(language), match);
    }
    if (!match) match = fallback_;
    if (!match) return nullptr;
    return dictionaries_[dictionary_of_language_[*match]];
}

bool SystemSpellChecker::is_ignored(std::string_view word) {
    std::lock_guard lock(words_mutex_);
    return ignored_.contains(std::string(word));
}

bool SystemSpellChecker::check_word(std::string_view word, std::string_view language) {
    if (word.empty() || word.size() > max_checked_word || is_ignored(word)) return true;
    const std::shared_ptr<Dictionary> dictionary = dictionary_for(language);
    if (dictionary == nullptr) return true;
    std::lock_guard lock(dictionary->mutex);
    Hunspell* handle = dictionary->ready(*this);
    if (handle == nullptr) return true;
    auto converted = dictionary->to_dictionary.convert(word);
    if (!converted) return true;
    return handle->spell(*converted);
}

std::vector<std::string> SystemSpellChecker::word_guesses(std::string_view word, std::string_view language) {
    std::vector<std::string> guesses;
    if (word.empty() || word.size() > max_checked_word) return guesses;
    const std::shared_ptr<Dictionary> dictionary = dictionary_for(language);
    if (dictionary == nullptr) return guesses;
    std::lock_guard lock(dictionary->mutex);
    Hunspell* handle = dictionary->ready(*this);
    if (handle == nullptr) return guesses;
    auto converted = dictionary->to_dictionary.convert(word);
    if (!converted) return guesses;
    for (const std::string& suggestion : handle->suggest(*converted)) {
        if (guesses.size() == max_word_guesses) break;
        if (auto text = dictionary->from_dictionary.convert(suggestion)) guesses.push_back(std::move(*text));
    }
    return guesses;
}

void SystemSpellChecker::learn_word(std::string_view word) {
    // A line break would split the word in the list.
    if (word.empty() || word.size() > max_checked_word || word.find('\n') != std::string_view::npos) return;
    std::lock_guard lock(words_mutex_);
    if (std::ranges::find(learned_, word) != learned_.end()) return;
    learned_.emplace_back(word);
    learned_count_.store(learned_.size());
    if (!words_file_) return;
    std::string content;
    for (const std::string& learned : learned_) {
        content += learned;
        content += '\n';
    }
    auto written = write_state_file(words_file_->parent_path(), words_file_->filename().native(), content);
    if (!written)
        base::log(base::LogLevel::Warn, log_target, "learned words: " + written.error().to_string());
}

void SystemSpellChecker::ignore_word(std::string_view word) {
    if (word.empty() || word.size() > max_checked_word) return;
    std::lock_guard lock(words_mutex_);
    ignored_.emplace(word);
}

std::vector<std::string> SystemSpellChecker::spelling_languages() {
    std::lock_guard lock(cache_mutex_);
    return languages_;
}

std::shared_ptr<SpellChecker> spell_checker() {
    static const std::shared_ptr<SpellChecker> checker = [] {
        std::optional<std::filesystem::path> words;
        if (auto folder = platform::data_dir()) words = *folder / "learned-words.txt";
        return std::make_shared<SystemSpellChecker>(
            std::filesystem::path(system_dictionary_folder), std::move(words),
            std::string(texts::language_code(texts::system_language())));
    }();
    return checker;
}

}  // namespace shell

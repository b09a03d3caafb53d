#include "docimport/rtf_fields.hpp"

#include <vector>

#include "docimport/links.hpp"

namespace docimport {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The words of an instruction; a quoted word keeps its blanks and loses its quotes.
std::vector<std::string_view> instruction_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (is_blank(text[pos])) {
            ++pos;
        } else if (text[pos] == '"') {
            const std::size_t end = text.find('"', pos + 1);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            words.push_back(text.substr(pos + 1, stop - pos - 1));
            pos = stop + 1;
        } else {
            std::size_t end = pos;
            while (end < text.size() && !is_blank(text[end])) ++end;
            words.push_back(text.substr(pos, end - pos));
            pos = end;
        }
    }
    return words;
}

bool is_hyperlink_word(std::string_view word) {
    constexpr std::string_view kName = "hyperlink";
    if (word.size() != kName.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != kName[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> rtf_hyperlink_target(std::string_view instruction) {
    const std::vector<std::string_view> words = instruction_words(instruction);
    if (words.empty() || !is_hyperlink_word(words.front())) return std::nullopt;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "\\l") return std::nullopt;  // a place in this document
        if (word == "\\o" || word == "\\t") {
            ++i;  // a tooltip or a target frame follows
            continue;
        }
        if (word.starts_with('\\')) continue;
        if (!is_outward_link(word)) return std::nullopt;
        return std::string(word);
    }
    return std::nullopt;
}

}  // namespace docimport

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
    std::optional<std::string_view> address;
    std::optional<std::string_view> place;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "\\l" || word == "\\o" || word == "\\t") {
            // A place, a tooltip or a target frame follows.
            if (word == "\\l" && i + 1 < words.size()) place = words[i + 1];
            ++i;
            continue;
        }
        if (word.starts_with('\\')) continue;
        if (!address) address = word;
    }
    // A place alone is one in this document; with an address, the place in the page it leads to.
    if (!address || !is_outward_link(*address)) return std::nullopt;
    std::string target(*address);
    if (place && !place->empty() && target.find('#') == std::string::npos)
        target += "#" + std::string(*place);
    return target;
}

}  // namespace docimport

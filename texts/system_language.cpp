#include "texts/system_language.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#include "base/utf8.hpp"

namespace texts {
namespace {

void add_tag(std::vector<std::string>& tags, std::string_view value) {
    if (value.empty() || value == "C" || value == "POSIX") return;
    tags.emplace_back(value);
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<std::string> preferred_language_tags() {
    std::vector<std::string> tags;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest = list;
        while (true) {
            const auto colon = rest.find(':');
            add_tag(tags, rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name)) add_tag(tags, value);
    }
    return tags;
}

Language language_from_tags(std::span<const std::string> tags) {
    for (const std::string& tag : tags) {
        if (tag.empty() || !base::utf8::is_valid(tag)) break;
        std::string part = tag.substr(0, tag.find_first_of("-.@_"));
        if (part.empty()) continue;
        for (char& c : part) c = ascii_lower(c);
        for (std::size_t index = 0; index < language_count; ++index) {
            const auto language = static_cast<Language>(index);
            if (part == language_code(language)) return language;
        }
    }
    return Language::English;
}

Language system_language() {
    return language_from_tags(preferred_language_tags());
}

}  // namespace texts

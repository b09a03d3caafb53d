#include "shell/spell_language.hpp"

namespace shell {
namespace {

bool same_folding_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view language_part(std::string_view code) {
    return code.substr(0, code.find('_'));
}

}  // namespace

std::optional<std::size_t> match_spell_language(std::string_view code,
                                                std::span<const std::string> available) {
    std::string norm(code);
    for (char& c : norm) {
        if (c == '-') c = '_';
    }
    const std::string_view base = language_part(norm);
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (same_folding_ascii(available[i], norm)) return i;
    }
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (same_folding_ascii(available[i], base)) return i;
    }
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (same_folding_ascii(language_part(available[i]), base)) return i;
    }
    return std::nullopt;
}

}  // namespace shell

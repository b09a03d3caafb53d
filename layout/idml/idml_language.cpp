#include "layout/idml/idml_language.hpp"

#include <array>
#include <utility>

namespace layout::idml {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Languages by their English names, and the region words that follow the colon.
constexpr std::array kLanguages = {
    Pair{"English", "en"},   Pair{"German", "de"},     Pair{"French", "fr"},     Pair{"Spanish", "es"},
    Pair{"Hungarian", "hu"}, Pair{"Slovak", "sk"},     Pair{"Romanian", "ro"},   Pair{"Italian", "it"},
    Pair{"Dutch", "nl"},     Pair{"Portuguese", "pt"}, Pair{"Swedish", "sv"},    Pair{"Danish", "da"},
    Pair{"Norwegian", "nb"}, Pair{"Finnish", "fi"},    Pair{"Polish", "pl"},     Pair{"Czech", "cs"},
    Pair{"Russian", "ru"},   Pair{"Greek", "el"},      Pair{"Turkish", "tr"},    Pair{"Catalan", "ca"},
    Pair{"Croatian", "hr"},  Pair{"Slovenian", "sl"},  Pair{"Bulgarian", "bg"},  Pair{"Ukrainian", "uk"},
    Pair{"Estonian", "et"},  Pair{"Latvian", "lv"},    Pair{"Lithuanian", "lt"},
};
constexpr std::array kRegions = {
    Pair{"USA", "US"},      Pair{"UK", "GB"},        Pair{"Canadian", "CA"},  Pair{"Swiss", "CH"},
    Pair{"Austrian", "AT"}, Pair{"Brazilian", "BR"}, Pair{"Castilian", "ES"}, Pair{"Australian", "AU"},
};

std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool ascii_letters(std::string_view text, bool upper) {
    for (const char c : text)
        if (upper ? (c < 'A' || c > 'Z') : (c < 'a' || c > 'z')) return false;
    return !text.empty();
}

template <std::size_t N>
std::optional<std::string_view> look_up(const std::array<Pair, N>& table, std::string_view key) {
    for (const auto& [name, code] : table)
        if (key.starts_with(name)) return code;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> idml_language_tag(std::string_view applied) {
    if (applied.starts_with("$ID/")) applied.remove_prefix(4);
    applied = trim(applied);
    // A locale name: "de_DE", "de_DE_2006", "fr".
    const std::string_view language = applied.substr(0, applied.find('_'));
    if (language.size() == 2 && ascii_letters(language, false)) {
        if (language.size() == applied.size()) return std::string(language);
        const std::string_view region = applied.substr(3, 2);
        if (ascii_letters(region, true)) return std::string(language) + "-" + std::string(region);
        return std::string(language);
    }
    const std::size_t colon = applied.find(':');
    const auto code = look_up(kLanguages, trim(applied.substr(0, colon)));
    if (!code) return std::nullopt;
    std::string tag(*code);
    if (colon != std::string_view::npos)
        if (const auto region = look_up(kRegions, trim(applied.substr(colon + 1)))) {
            tag += '-';
            tag += *region;
        }
    return tag;
}

std::string idml_language_name(std::string_view tag) {
    const std::string_view language = tag.substr(0, tag.find('-'));
    const std::string_view region = language.size() < tag.size() ? tag.substr(language.size() + 1) : "";
    auto name_of = [](const auto& table, std::string_view code) -> std::optional<std::string_view> {
        for (const auto& [name, value] : table)
            if (value == code) return name;
        return std::nullopt;
    };
    const auto language_name = name_of(kLanguages, language);
    const auto region_name = name_of(kRegions, region);
    if (language_name && (region.empty() || region_name)) {
        std::string out = "$ID/" + std::string(*language_name);
        if (region_name) out += ": " + std::string(*region_name);
        return out;
    }
    // Other languages by their locale name, as the file also gives them.
    std::string out = "$ID/" + std::string(language);
    if (!region.empty()) out += "_" + std::string(region);
    return out;
}

}  // namespace layout::idml

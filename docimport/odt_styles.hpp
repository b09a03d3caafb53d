#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "docimport/import_result.hpp"
#include "docimport/xml_tree.hpp"

namespace docimport {

struct OdtStyle {
    std::string name;
    std::optional<std::string> display_name;
    std::optional<std::string> parent;
    std::optional<bool> bold, italic, underline, strike, code;
    std::optional<ImportAlign> align;
    std::optional<std::string> list_style;  // the list style of the paragraphs in this style
};

using OdtStyles = std::unordered_map<std::string, OdtStyle>;
// How a list style marks the items of one level: with numbers in a format ("1", "a", "i", ...), with a
// bullet (its character, or empty for the bullet of the depth), or not at all when it leaves the level
// out.
struct OdtListLevel {
    enum class Kind : std::uint8_t { Unset, Number, Bullet };
    Kind kind = Kind::Unset;
    std::string text;
    // Around a number, as the file writes them; a level that gives neither ends its number with ".".
    std::optional<std::string> prefix, suffix;
    std::uint64_t start = 1;  // the number of the first item
};
// Ten levels per list style.
using OdtListStyles = std::unordered_map<std::string, std::array<OdtListLevel, 10>>;

void read_odt_styles(const XmlTree& tree, OdtStyles& styles);
void read_odt_list_styles(const XmlTree& tree, OdtListStyles& list_styles);
// The marker of item `n` of a list `depth` lists deep in the given level: its number label, or its bullet.
std::string odt_list_marker(const OdtListLevel& level, std::uint64_t n, std::uint8_t depth);

std::optional<std::uint8_t> odt_heading_level(const OdtStyles& styles, std::string_view style_name);
ImportAlign odt_paragraph_align(const OdtStyles& styles, const std::optional<std::string>& style_name);
// The list style that a paragraph style or one it is based on gives its paragraphs.
std::optional<std::string> odt_list_style(const OdtStyles& styles, std::string_view style_name);
RunFlags odt_run_flags(const OdtStyles& styles, const std::optional<std::string>& style_name,
                       RunFlags inherited);

// The first `count` characters of a text.
std::string first_chars(std::string_view text, std::size_t count);

// The bullet of a list nested `depth` lists deep.
std::string_view list_bullet(std::uint8_t depth);

}  // namespace docimport

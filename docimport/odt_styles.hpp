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
};

using OdtStyles = std::unordered_map<std::string, OdtStyle>;
// How a list style marks the items of one level: with numbers in a format ("1", "a", "i", ...), with a
// bullet (its character, or empty for the bullet of the depth), or not at all when it leaves the level
// out.
struct OdtListLevel {
    enum class Kind : std::uint8_t { Unset, Number, Bullet };
    Kind kind = Kind::Unset;
    std::string text;
};
// Ten levels per list style.
using OdtListStyles = std::unordered_map<std::string, std::array<OdtListLevel, 10>>;

void read_odt_styles(const XmlTree& tree, OdtStyles& styles);
void read_odt_list_styles(const XmlTree& tree, OdtListStyles& list_styles);
// The marker of item `n` of a list `depth` lists deep in the given level: its number label, or its bullet.
std::string odt_list_marker(const OdtListLevel& level, std::uint64_t n, std::uint8_t depth);

std::optional<std::uint8_t> odt_heading_level(const OdtStyles& styles, std::string_view style_name);
ImportAlign odt_paragraph_align(const OdtStyles& styles, const std::optional<std::string>& style_name);
RunFlags odt_run_flags(const OdtStyles& styles, const std::optional<std::string>& style_name,
                       RunFlags inherited);

// The bullet of a list nested `depth` lists deep.
std::string_view list_bullet(std::uint8_t depth);

}  // namespace docimport

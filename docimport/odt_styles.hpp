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
// Ten level formats per list style: a number format, or empty for a level that is not numbered.
using OdtListStyles = std::unordered_map<std::string, std::array<std::string, 10>>;

void read_odt_styles(const XmlTree& tree, OdtStyles& styles);
void read_odt_list_styles(const XmlTree& tree, OdtListStyles& list_styles);
void drop_unnumbered_list_styles(OdtListStyles& list_styles);

std::optional<std::uint8_t> odt_heading_level(const OdtStyles& styles, std::string_view style_name);
ImportAlign odt_paragraph_align(const OdtStyles& styles, const std::optional<std::string>& style_name);
RunFlags odt_run_flags(const OdtStyles& styles, const std::optional<std::string>& style_name,
                       RunFlags inherited);

// The bullet of a list nested `depth` lists deep.
std::string_view list_bullet(std::uint8_t depth);

}  // namespace docimport

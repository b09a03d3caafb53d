#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docimport/complex_script.hpp"
#include "docimport/import_result.hpp"
#include "docimport/xml_tree.hpp"

namespace docimport {

struct OdtStyle {
    std::string name;
    std::optional<std::string> display_name;
    std::optional<std::string> parent;
    std::optional<bool> bold, italic, underline, strike, code, upper, small_caps, hidden;
    std::optional<bool> bold_complex, italic_complex;  // of complex-script letters
    std::optional<ImportPosition> position;
    std::optional<ImportAlign> align;
    std::optional<bool> page_break;                     // whether its paragraphs start a page
    std::optional<std::uint8_t> indent;                 // its left margin, in the steps of an imported indent
    std::optional<std::string> list_style;              // the list style of the paragraphs in this style
    std::optional<std::optional<ImportColour>> colour;  // set to none: the window's text colour
    std::optional<ImportColour> background;             // of a table cell
    std::optional<float> relative_width, width;         // of a table column; width in points
};

using OdtStyles = std::unordered_map<std::string, OdtStyle>;
// How a list style marks the items of one level: with numbers in a format ("1", "a", "i", ...), with a
// bullet (its character, or empty for the bullet of the depth), with nothing (a number level with an
// empty format, as LibreOffice's unnumbered headings), or as the depth's bullet when the style leaves
// the level out.
struct OdtListLevel {
    enum class Kind : std::uint8_t { Unset, Number, Bullet, Unmarked };
    Kind kind = Kind::Unset;
    std::string text;
    // Around a number, as the file writes them; a level that gives neither ends its number with ".".
    std::optional<std::string> prefix, suffix;
    std::uint64_t start = 1;          // the number of the first item
    std::uint8_t display_levels = 1;  // how many levels' numbers the label shows, this level's last
    std::string followed_by = "\t";   // what stands between the label and the text
};
// Ten levels per list style.
using OdtListLevels = std::array<OdtListLevel, 10>;
using OdtListStyles = std::unordered_map<std::string, OdtListLevels>;

void read_odt_styles(const XmlTree& tree, OdtStyles& styles);
// Reads the list styles and the outline style (named as it is) of a part.
void read_odt_list_styles(const XmlTree& tree, OdtListStyles& list_styles);
// The name of the outline style of a part, which numbers its headings.
std::optional<std::string> odt_outline_style_name(const XmlTree& tree);
// The marker of an item whose number and those of the items it is nested in are `numbers`, outermost
// first and its own last, in the levels of its list style (none: the depth's bullet); none for a level
// that marks nothing.
std::optional<std::string> odt_list_marker(const OdtListLevels* levels,
                                           std::span<const std::uint64_t> numbers);

std::optional<std::uint8_t> odt_heading_level(const OdtStyles& styles, std::string_view style_name);
ImportAlign odt_paragraph_align(const OdtStyles& styles, const std::optional<std::string>& style_name);
// Whether a paragraph of the style starts a page, as a page break typed before it is written.
bool odt_page_break(const OdtStyles& styles, const std::optional<std::string>& style_name);
// The steps of the left margin the paragraph's style chain gives, 0 without one.
std::uint8_t odt_paragraph_indent(const OdtStyles& styles, const std::optional<std::string>& style_name);
// The list style that a paragraph style or one it is based on gives its paragraphs.
std::optional<std::string> odt_list_style(const OdtStyles& styles, std::string_view style_name);
// The background of a table, row or cell of the style, or of the style it is based on.
std::optional<ImportColour> odt_cell_background(const OdtStyles& styles,
                                                const std::optional<std::string>& style_name);
// The widths of a table's columns, one for each of `column_styles`: the relative widths their styles
// give, else their lengths; none unless every column has one.
std::vector<float> odt_column_widths(const OdtStyles& styles,
                                     std::span<const std::optional<std::string>> column_styles);
// Whether text of the style is hidden, as LibreOffice hides text set not to display.
bool odt_hidden(const OdtStyles& styles, const std::optional<std::string>& style_name);
ScriptedFlags odt_run_flags(const OdtStyles& styles, const std::optional<std::string>& style_name,
                            const ScriptedFlags& inherited);

// The first `count` characters of a text.
std::string first_chars(std::string_view text, std::size_t count);

// The bullet of a list nested `depth` lists deep.
std::string_view list_bullet(std::uint8_t depth);

}  // namespace docimport

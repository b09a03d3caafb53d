#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docimport/html_tokenizer.hpp"
#include "docimport/import_result.hpp"

namespace docimport {

using HtmlAttributes = std::span<const HtmlAttribute>;

// The value of the first attribute with exactly this name.
std::optional<std::string_view> attribute_value(HtmlAttributes attributes, std::string_view name);

// A property declared in the first style attribute, trimmed and ASCII-lowercased.
std::optional<std::string> style_property(HtmlAttributes attributes, std::string_view property);

// The character flags an element switches on by its tag and style; none when it sets none.
std::optional<RunFlags> element_char_flags(std::string_view tag, HtmlAttributes attributes);

// A table cell's or row's background, from its style or its "bgcolor".
std::optional<ImportColour> element_background(HtmlAttributes attributes);

// The element's own alignment; none when it says nothing about alignment.
std::optional<ImportAlign> element_align(HtmlAttributes attributes);
// The alignment a style's text-align gives, where an align attribute places the element, as on a table.
std::optional<ImportAlign> style_align(HtmlAttributes attributes);

// The numbering an ordered list's style gives it ("1", "a", "A", "i" or "I"), from "list-style-type" or
// "list-style"; none when it gives no numbering of those.
std::optional<std::string> list_style_numbering(HtmlAttributes attributes);

// A picture's "width" or "height" in CSS pixels, from the attribute or else the style.
std::optional<float> picture_length(HtmlAttributes attributes, std::string_view name);

// A table column's or cell's width as the page gives it: a share of the table in per cent, or a length in
// points.
struct HtmlWidth {
    float value = 0;
    bool percent = false;
    bool operator==(const HtmlWidth&) const = default;
};

// The width of a "col" element or a cell, from its style, else its "width" attribute, in pixels where it
// names no unit; none unless it is above 0.
std::optional<HtmlWidth> html_width(HtmlAttributes attributes);

}  // namespace docimport

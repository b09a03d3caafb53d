#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::idml {

// A text frame that names a story, with what threads it.
struct TextFrameLink {
    std::string story;
    std::optional<std::string> previous;
    std::uint64_t item = 0;
    std::optional<std::string> self_id;
};

struct CharStyleFont {
    std::uint16_t weight = 400;
    bool italic = false;
    std::uint16_t width = 100;
};

// A cell style of the package: what it sets of a cell's look, and the style it is based on.
struct IdmlCellStyle {
    layout::model::CellProps props;
    std::optional<std::string> based_on;
};

// A table style of the package: its attributes as the file gives them, which a table's own override, and
// the style it is based on.
struct IdmlTableStyle {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::optional<std::string> based_on;
};

// What the part readers of one import share; only `document` outlives the read.
struct IdmlReadState {
    layout::model::Document document;
    std::vector<TextFrameLink> frame_links;
    std::unordered_map<std::string, std::optional<std::uint64_t>> colour_ids;
    // A swatch and a tint in thousandths, to the swatch added for its colour at that tint.
    std::map<std::pair<std::uint64_t, std::int64_t>, std::uint64_t> tinted_swatches;
    // Gradient Self to the gradient, its stops in swatches read before it.
    std::unordered_map<std::string, layout::model::Gradient> gradients;
    std::unordered_map<std::string, std::uint64_t> template_ids;
    std::unordered_map<std::string, std::uint64_t> story_ids;
    std::unordered_map<std::string, CharStyleFont> char_style_fonts;
    std::unordered_map<std::string, layout::model::Leading> char_style_leadings;
    // Cell style Self (first 200 characters) to the style; cells take what their own attributes leave unset.
    std::unordered_map<std::string, IdmlCellStyle> cell_styles;
    // Table style Self (first 200 characters) to the style.
    std::unordered_map<std::string, IdmlTableStyle> table_styles;
    // Table style Self (first 200 characters) to the id of the document's style read from it.
    std::unordered_map<std::string, std::string> table_style_ids;
    // The Self of each condition the document hides (first 200 characters): text of one of them is not shown.
    std::unordered_set<std::string> hidden_conditions;
    // Paragraph style id to where its paragraphs start, the style's own or the one it is based on.
    std::unordered_map<std::string, layout::model::ParaStart> style_starts;
    std::uint64_t item_count = 0;
    std::uint64_t default_layer = 0;
    // Layer Self (first 200 characters) to the layer's id, for the layer of each page item.
    std::unordered_map<std::string, std::uint64_t> layer_ids;
    // The Self our writer gives the default document's styles ("ParagraphStyle/basic"), to their ids.
    std::unordered_map<std::string, std::string> own_style_ids;
    // Swatches of the starting document by name, until a colour of the package takes one over.
    std::unordered_map<std::string, std::uint64_t> standard_swatches;
    // Page Self (first 200 characters) to the page's index, for the page destinations of hyperlinks.
    std::unordered_map<std::string, std::size_t> page_ids;
    // Page item Self (first 200 characters) to the item read from it, for links on page items.
    std::unordered_map<std::string, std::uint64_t> item_ids;
    // Hyperlink text source Self to where its hyperlink leads.
    std::unordered_map<std::string, layout::model::Link> hyperlinks;
};

// The style id a Self names: the default document's own id for the Self our writer gives it, else the
// Self cut to its first 200 characters.
std::string idml_style_id(const IdmlReadState& state, std::string_view self);

inline constexpr std::size_t kIdLength = 200;

}  // namespace layout::idml

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docimport/docx_table_shading.hpp"
#include "docimport/import_result.hpp"
#include "docimport/xml_tree.hpp"

namespace docimport {

struct DocxRunProps {
    std::optional<float> size;
    std::optional<bool> bold, italic, underline, strike, code, hidden, caps, small_caps;
    // The bold and italic of complex-script letters, and whether the run is complex script throughout.
    std::optional<bool> bold_complex, italic_complex, complex;
    std::optional<ImportPosition> position;
    std::optional<float> raise;                         // points above the baseline, below it when negative
    std::optional<std::optional<ImportColour>> colour;  // set to none: the automatic colour

    // The set values of `layer` replace these.
    void apply(const DocxRunProps& layer);
};

struct DocxStyle {
    std::string name;
    std::optional<std::string> based_on;
    std::optional<std::string> num_id;
    std::uint8_t num_level = 0;
    DocxRunProps run_props;
    std::optional<std::uint8_t> outline_level;
    std::optional<ImportAlign> align;
    std::optional<std::uint8_t> indent;                  // in the steps of an imported indent
    std::optional<bool> page_break;                      // whether its paragraphs start a page
    DocxTableShading table_shading;                      // of a table style
    std::map<std::string, DocxRunProps> part_run_props;  // of a table style, by the part they format
};

struct DocxStyles {
    DocxRunProps defaults;
    std::unordered_map<std::string, DocxStyle> by_id;
};

struct DocxListLevel {
    std::string number_format = "bullet";
    std::string level_text;
    std::uint32_t start = 1;
    std::string paragraph_style;  // the style whose paragraphs stand at this level, when one is named
    std::string suffix = "\t";    // what follows the label: a tab, a space or nothing
    // The items of levels above this many restart its count (lvlRestart, counted from 1; 0 none of them);
    // none: those of every level above it.
    std::optional<std::uint8_t> restart_below;
};

using DocxList = std::array<DocxListLevel, 9>;

struct DocxNumbering {
    std::unordered_map<std::string, std::shared_ptr<const DocxList>> lists;
    std::unordered_map<std::string, std::array<std::uint32_t, 9>> counters;
};

using DocxRelationships = std::unordered_map<std::string, std::string>;

DocxRelationships read_docx_relationships(std::string_view text);
std::optional<std::string> read_docx_title(std::string_view text);
DocxStyles read_docx_styles(const XmlTree* tree);
DocxNumbering read_docx_numbering(const XmlTree* tree);
DocxRunProps read_docx_run_props(pugi::xml_node rpr);
// The colour a "shd" element fills with: its fill, or its pattern colour where the pattern is solid.
std::optional<ImportColour> docx_shading(pugi::xml_node shd);
std::optional<bool> docx_on_off(pugi::xml_node element);

// The texts of a notes part by note id, each note's paragraphs apart by line feeds; the separators are
// no notes.
using DocxNoteTexts = std::unordered_map<std::string, std::string>;
struct DocxNotes {
    DocxNoteTexts footnotes, endnotes;
};
DocxNoteTexts read_docx_notes(const XmlTree* tree);
std::optional<ImportAlign> docx_align(const std::optional<std::string>& value);
std::vector<const DocxStyle*> style_chain(const DocxStyles& styles, const std::optional<std::string>& id);
// The shading of a table style with what the styles it is based on give.
DocxTableShading table_style_shading(const DocxStyles& styles, const std::optional<std::string>& style_id);
// The text formats a table style gives a cell there, over those of the styles it is based on.
DocxRunProps table_cell_run_props(const DocxStyles& styles, const std::optional<std::string>& style_id,
                                  const DocxTableLook& look, const DocxCellPlace& place);
// The text formats of a paragraph of the style: the defaults, then its table cell's, then its style chain's.
DocxRunProps paragraph_run_props(const DocxStyles& styles, const std::optional<std::string>& style_id,
                                 const DocxRunProps& cell);
std::optional<std::uint8_t> paragraph_heading(const DocxStyles& styles, pugi::xml_node ppr);
std::optional<ImportAlign> paragraph_style_align(const DocxStyles& styles,
                                                 const std::optional<std::string>& style_id);
// The steps of a left indent an "ind" element gives by its left or start edge; none without one.
std::optional<std::uint8_t> docx_indent(pugi::xml_node ind);
std::optional<std::uint8_t> paragraph_style_indent(const DocxStyles& styles,
                                                   const std::optional<std::string>& style_id);
// Whether a paragraph starts a page: its own setting, else its style's.
bool paragraph_page_break(const DocxStyles& styles, pugi::xml_node ppr,
                          const std::optional<std::string>& style_id);
std::string next_list_marker(DocxNumbering& numbering, const std::string& num_id, std::uint8_t level);
// The level of a list that names the paragraph style as its own, for paragraphs numbered by their style.
std::optional<std::uint8_t> list_level_of_style(const DocxNumbering& numbering, const std::string& num_id,
                                                std::string_view style_id);
// What follows the label of a list's level.
std::string_view list_label_suffix(const DocxNumbering& numbering, const std::string& num_id,
                                   std::uint8_t level);

// The val attribute of an element.
std::optional<std::string> docx_val(pugi::xml_node element);
// Text cut to its first `count` characters.
std::string cut_chars(std::string_view text, std::size_t count);

}  // namespace docimport

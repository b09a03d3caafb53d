#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docimport/import_result.hpp"
#include "docimport/row_spans.hpp"

namespace docimport {

enum class RtfPictureFormat : std::uint8_t { None, Png, Jpeg };

// What the paragraph, table and picture words of an RTF file build.
struct RtfBlocks {
    std::vector<ImportBlock> blocks;
    ImportParagraph paragraph;
    TextStats stats;

    // Paragraph properties, kept until "pard".
    struct ParagraphProps {
        std::optional<std::int32_t> style;
        std::int32_t left_indent = 0;
        std::optional<std::uint8_t> outline_level;
        bool in_table = false;
        std::uint8_t nesting = 0;  // "itap": 1 in a table's cell, 2 in a cell of a table nested in one, ...
        bool list = false;
        ImportAlign align = ImportAlign::Start;
        std::uint8_t list_level = 0;
    };
    ParagraphProps props;

    bool list_item = false;
    std::string list_text;

    std::map<std::int32_t, std::string> style_names;
    std::int32_t current_style = 0;
    std::string style_name;

    std::vector<ImportBlock> cell_blocks;
    std::vector<ImportCell> row_cells;
    std::optional<ImportTable> pending_table;
    // The tables nested in a cell, the one at nesting 2 first, each with its open cell and row.
    struct NestedTable {
        std::vector<ImportBlock> cell_blocks;
        std::vector<ImportCell> row_cells;
        ImportTable table;
    };
    std::vector<NestedTable> nested;

    // The paragraph a text box stands in, kept while the box's own paragraphs are read, one for each box
    // open; the box's paragraphs follow it.
    struct HeldParagraph {
        ImportParagraph paragraph;
        TextStats stats;
        ParagraphProps props;
        bool list_item = false;
        std::string list_text;
        std::size_t first_block = 0;  // of the box's own
    };
    std::vector<HeldParagraph> held;
    std::vector<ImportBlock> box_blocks;  // of the boxes of the paragraph being read
    std::vector<std::int32_t> cell_edges;
    // Where the row being defined starts: its left edge, and the room Word leaves before its first cell
    // (a row that starts in a later column of the table).
    struct RowStart {
        std::int32_t left = 0;
        std::int32_t before = 0;
        bool before_in_twips = false;

        std::int32_t edge() const;
    };
    RowStart row_start;
    bool header_row = false;
    // How each cell of the row definition merges with the cells beside and above it, one per "cellx",
    // and the flags given so far for the next one.
    struct CellMerge {
        bool first = false;  // "clmgf": the first of cells merged side by side
        bool next = false;   // "clmrg": merged into the cell before it
        bool top = false;    // "clvmgf": the top of cells merged down
        bool below = false;  // "clvmrg": merged into the cell above it
    };
    std::vector<CellMerge> cell_merges;
    CellMerge next_merge;
    // The background of each cell of the row definition, and the one given for the next.
    std::vector<std::optional<ImportColour>> cell_shadings;
    // A cell's background, and a shade of a pattern colour over it in hundredths of a per cent.
    struct CellShading {
        std::optional<ImportColour> background;
        std::optional<ImportColour> pattern;
        std::int32_t shade = 0;

        std::optional<ImportColour> colour() const;
    };
    CellShading next_shading;
    // The cells that a merge down of the rows above goes on from, by their right edge.
    std::map<std::int32_t, CellPlace> merges_down;
    // The left edge and the right edges of each row of the pending table: of its cells as merged, and of
    // every cell definition; unknown once a row has cells without definitions.
    struct RowEdges {
        std::int32_t left = 0;
        std::vector<std::int32_t> cells;
        std::vector<std::int32_t> all;
    };
    std::vector<RowEdges> row_edges;
    bool edges_known = true;

    std::vector<std::uint8_t> picture;
    RtfPictureFormat picture_format = RtfPictureFormat::None;
    float goal_width = 0;
    float goal_height = 0;
    float scale_x = 1;
    float scale_y = 1;
    std::optional<std::uint8_t> half_byte;

    SizeAccount account;
    std::uint64_t picture_bytes = 0;
    bool failed = false;

    RtfBlocks() { reset_stats(); }
    void reset_stats() { stats = TextStats{}; }
    void reset_paragraph_properties();
    void start_picture();
};

void end_rtf_paragraph(RtfBlocks& blocks, bool cell_end);
void end_rtf_cell(RtfBlocks& blocks);
void end_rtf_row(RtfBlocks& blocks);
// "shptxt": a text box's text begins; false where it cannot be read apart, in a table.
bool open_rtf_text_box(RtfBlocks& blocks);
// The text box's group ends.
void close_rtf_text_box(RtfBlocks& blocks);
// "nestcell" and "nestrow": a cell and a row of a table nested in a cell end.
void end_rtf_nested_cell(RtfBlocks& blocks);
void end_rtf_nested_row(RtfBlocks& blocks);
// A word of a row's definition ("trowd", "cellx", a cell's merge or shading, ...), with its number and the
// colour the number names; false for any other word.
bool read_rtf_row_definition(RtfBlocks& blocks, std::string_view word, std::optional<std::int32_t> number,
                             const std::optional<ImportColour>& colour);
// Hexadecimal picture text, or raw bytes after "bin".
void add_rtf_picture_data(RtfBlocks& blocks, std::string_view hex_text);
void add_rtf_picture_bytes(RtfBlocks& blocks, std::string_view bytes);
void finish_rtf_picture(RtfBlocks& blocks);
// A list-text group closed.
void fix_rtf_list_text(RtfBlocks& blocks);
// Text arriving in the style sheet, and a declaring group closing.
void add_rtf_style_text(RtfBlocks& blocks, std::string_view text);
void store_rtf_style_name(RtfBlocks& blocks);
// End of input: the last paragraph and any pending table.
void finish_rtf_blocks(RtfBlocks& blocks);

}  // namespace docimport

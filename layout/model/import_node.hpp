#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "layout/model/color.hpp"
#include "layout/model/text_props.hpp"

namespace layout::model {

// The records in which the text importers hand a read document to the model. They know nothing of styles or
// items; import_blocks turns them into story blocks.

struct ImportRun {
    std::string text;  // a hard line break inside the paragraph is U+2028
    std::optional<std::string> link;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool code = false;
    Position position = Position::Normal;
    Caps caps = Caps::Normal;
    std::optional<std::string> footnote =
        std::nullopt;  // a footnote's text; the run stands for the note, its text empty
    std::optional<Rgb> color = std::nullopt;  // none: the paragraph style's
    friend bool operator==(const ImportRun&, const ImportRun&) = default;
};

// The paragraph's role; code blocks and plain code are monospaced.
enum class ImportStyle : std::uint8_t { Body, Heading, CodeBlock, PlainText, PlainCode };

enum class ImportAlign : std::uint8_t { NotGiven, Center, Right, Justify };

struct ImportParagraph {
    std::vector<ImportRun> runs;
    std::optional<std::string> marker;  // a list item's marker as written, such as "1." or "*"
    std::uint8_t list_level = 0;
    ImportStyle style = ImportStyle::Body;
    std::uint8_t heading_level = 0;  // 1 for a top-level heading
    ImportAlign align = ImportAlign::NotGiven;
    std::uint8_t indent_level = 0;  // indentation steps of a paragraph that is no list item
    friend bool operator==(const ImportParagraph&, const ImportParagraph&) = default;
};

struct ImportNode;

struct ImportCell {
    std::vector<ImportNode> nodes;
    std::uint16_t span = 1;      // columns covered; 0 is read as 1
    std::uint32_t row_span = 1;  // rows covered; 0 is read as 1. The rows below hold an empty cell
                                 // where it covers them.
    std::optional<Rgb> fill = std::nullopt;  // none: the table style's
    friend bool operator==(const ImportCell&, const ImportCell&);
};

struct ImportRow {
    std::vector<ImportCell> cells;
    bool header = false;
    friend bool operator==(const ImportRow&, const ImportRow&) = default;
};

struct ImportTable {
    std::vector<ImportRow> rows;
    std::vector<float> widths;  // relative column widths as the source gives them
    friend bool operator==(const ImportTable&, const ImportTable&) = default;
};

// The bytes of a picture file found in the document, shared by every holder.
struct ImportPicture {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // never null
    friend bool operator==(const ImportPicture&, const ImportPicture&) = default;
};

// The next paragraph starts on a new page.
struct ImportPageBreak {
    friend bool operator==(const ImportPageBreak&, const ImportPageBreak&) = default;
};

// A thematic break.
struct ImportRule {
    friend bool operator==(const ImportRule&, const ImportRule&) = default;
};

// Variants in order: Paragraph, Table, Picture, PageBreak, Rule.
using ImportNodeKind = std::variant<ImportParagraph, ImportTable, ImportPicture, ImportPageBreak, ImportRule>;

// One node of an imported text document, in document order.
struct ImportNode {
    ImportNodeKind kind;
    friend bool operator==(const ImportNode&, const ImportNode&) = default;
};

inline bool operator==(const ImportCell& a, const ImportCell& b) {
    return a.span == b.span && a.row_span == b.row_span && a.fill == b.fill && a.nodes == b.nodes;
}

}  // namespace layout::model

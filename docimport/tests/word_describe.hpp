#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docimport/import_result.hpp"

namespace docimport::test {

// One line per block: "h1", "p" or a marker with its level, then the runs as "[flags:text]" (^ superscript,
// _ subscript, C capitals, k small capitals, #rrggbb a colour) and a footnote as "[note:text]";
// tables give a line per row and their cells indented, with "*N" for a span of columns, "^N" for one of
// rows and "#rrggbb" for a shading.
inline std::string describe_colour(const ImportColour& colour) {
    return fmt::format("#{:02x}{:02x}{:02x}", colour.r, colour.g, colour.b);
}

inline std::string describe_word_runs(const std::vector<ImportRun>& runs) {
    std::string out;
    for (const ImportRun& run : runs) {
        if (run.footnote) {
            out += "[note:" + *run.footnote + "]";
            continue;
        }
        std::string flags;
        if (run.flags.bold) flags += 'b';
        if (run.flags.italic) flags += 'i';
        if (run.flags.underline) flags += 'u';
        if (run.flags.strike) flags += 's';
        if (run.flags.code) flags += 'c';
        if (run.flags.position == ImportPosition::Superscript) flags += '^';
        if (run.flags.position == ImportPosition::Subscript) flags += '_';
        if (run.flags.caps == ImportCaps::AllCaps) flags += 'C';
        if (run.flags.caps == ImportCaps::SmallCaps) flags += 'k';
        if (run.flags.colour) flags += describe_colour(*run.flags.colour);
        if (flags.empty() && !run.link) {
            out += run.text;
        } else {
            out += "[" + flags + ":" + run.text + (run.link ? "->" + *run.link : "") + "]";
        }
    }
    return out;
}

inline void describe_word_blocks(const std::vector<ImportBlock>& blocks, const std::string& prefix,
                                 std::vector<std::string>& out) {
    for (const ImportBlock& block : blocks) {
        if (const auto* p = std::get_if<ImportParagraph>(&block.value)) {
            std::string line = prefix;
            line += p->style == ImportStyle::Heading ? "h" + std::to_string(p->heading_level) : "p";
            if (p->marker) line += " " + *p->marker + "@" + std::to_string(p->list_level);
            out.push_back(line + " " + describe_word_runs(p->runs));
        } else if (const auto* table = std::get_if<ImportTable>(&block.value)) {
            out.push_back(prefix + "table");
            for (const ImportRow& row : table->rows) {
                out.push_back(prefix + (row.header ? " header row" : " row"));
                for (const ImportCell& cell : row.cells) {
                    out.push_back(prefix + "  cell*" + std::to_string(cell.colspan) +
                                  (cell.row_span > 1 ? "^" + std::to_string(cell.row_span) : "") +
                                  (cell.shading ? " " + describe_colour(*cell.shading) : ""));
                    describe_word_blocks(cell.blocks, prefix + "   ", out);
                }
            }
        } else if (const auto* picture = std::get_if<ImportBlock::Picture>(&block.value)) {
            out.push_back(prefix + "picture " + std::to_string(picture->bytes ? picture->bytes->size() : 0));
        } else if (std::holds_alternative<ImportBlock::PageBreak>(block.value)) {
            out.push_back(prefix + "page break");
        } else {
            out.push_back(prefix + "rule");
        }
    }
}

inline std::vector<std::string> describe_word_result(const ImportParagraphs& result) {
    std::vector<std::string> out{"title: " + result.title.value_or("none")};
    describe_word_blocks(result.blocks, "", out);
    return out;
}

}  // namespace docimport::test

#pragma once

#include <string>
#include <vector>

#include "docimport/import_result.hpp"

namespace docimport::test {

inline const ImportParagraph& paragraph_at(const std::vector<ImportBlock>& blocks, std::size_t i) {
    return std::get<ImportParagraph>(blocks.at(i).value);
}

inline const ImportTable& table_at(const std::vector<ImportBlock>& blocks, std::size_t i) {
    return std::get<ImportTable>(blocks.at(i).value);
}

inline ImportParagraph paragraph_of(std::vector<ImportRun> runs) {
    ImportParagraph paragraph;
    paragraph.runs = std::move(runs);
    return paragraph;
}

inline ImportRun plain(std::string text) {
    return ImportRun{std::move(text), std::nullopt, RunFlags{}};
}

inline ImportRun bold(std::string text) {
    return ImportRun{std::move(text), std::nullopt, RunFlags{.bold = true}};
}

// A table of the cases of column widths: the source of a table, and the widths it should come in with.
struct WidthCase {
    const char* name;
    std::string table;
    std::vector<float> expected;
};

// The paragraph texts of a block list, "|" for a page break, "-" for a rule, "[table]" and
// "[picture]" for the others: a compact form for comparing whole results.
inline std::vector<std::string> outline(const std::vector<ImportBlock>& blocks) {
    std::vector<std::string> out;
    for (const ImportBlock& block : blocks) {
        if (const auto* p = std::get_if<ImportParagraph>(&block.value)) {
            out.push_back(p->text());
        } else if (std::holds_alternative<ImportBlock::PageBreak>(block.value)) {
            out.push_back("|");
        } else if (std::holds_alternative<ImportBlock::Rule>(block.value)) {
            out.push_back("-");
        } else if (std::holds_alternative<ImportTable>(block.value)) {
            out.push_back("[table]");
        } else {
            out.push_back("[picture]");
        }
    }
    return out;
}

}  // namespace docimport::test

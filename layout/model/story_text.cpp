#include "layout/model/story_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace layout::model {
namespace {

void append_cell_text(const Cell& cell, std::string& out) {
    for (std::size_t i = 0; i < cell.paragraphs.size(); ++i) {
        if (i > 0) out += ' ';
        out += paragraph_text(cell.paragraphs[i]);
    }
}

void append_table_text(const Table& table, std::string& out) {
    // Cells by anchor, the first of two with one anchor winning; the cell list has no order.
    std::map<std::pair<std::uint64_t, std::uint64_t>, const Cell*> anchored;
    for (const Cell& cell : table.cells) anchored.emplace(std::pair{cell.row, cell.column}, &cell);
    for (std::uint64_t row = 0; row < table.rows.size(); ++row) {
        bool first = true;
        for (auto it = anchored.lower_bound({row, 0}); it != anchored.end() && it->first.first == row; ++it) {
            if (it->first.second >= table.columns.size()) break;
            if (!first) out += '\t';
            first = false;
            append_cell_text(*it->second, out);
        }
        out += '\n';
    }
}

}  // namespace

std::string story_text_lines(const BlockList& blocks) {
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) out += '\n';
        if (const Para* para = std::get_if<Para>(&blocks[i])) {
            out += paragraph_text(*para);
        } else {
            append_table_text(std::get<Table>(blocks[i]), out);
        }
    }
    return out;
}

UnusedParagraphStyles::UnusedParagraphStyles(const StyleList<ParagraphStyle>& walk,
                                             std::unordered_set<std::string> used, const Styles& styles)
    : used_(std::move(used)) {
    walk_.reserve(walk.size());
    for (const ParagraphStyle& style : walk) walk_.push_back(style.id);
    for (const ParagraphStyle& style : styles.sheet.paragraph_styles) {
        if (style.based_on) parents_.insert(*style.based_on);
    }
}

std::optional<std::string> UnusedParagraphStyles::next() {
    static constexpr std::array<std::string_view, 11> kDefaultSet{
        "basic", "body", "h1", "h2", "caption", "quote", "list", "toc-title", "toc1", "toc2", "toc3"};
    while (position_ < walk_.size()) {
        const std::string& id = walk_[position_++];
        if (used_.contains(id) || parents_.contains(id)) continue;
        if (std::find(kDefaultSet.begin(), kDefaultSet.end(), id) != kDefaultSet.end()) continue;
        return id;
    }
    return std::nullopt;
}

}  // namespace layout::model

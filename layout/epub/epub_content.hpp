#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/text_format.hpp"

namespace layout::epub {

struct HeadingEntry {
    std::string text;
    unsigned level = 1;
    std::string anchor;
};

struct BookPicture {
    std::string file;
    std::vector<std::uint8_t> bytes;
    std::string media_type;
};

// What the book is packaged from: the content body, the style sheet, the headings and the pictures.
struct EpubContent {
    std::string body;
    std::string style_sheet;
    std::vector<HeadingEntry> headings;
    std::vector<BookPicture> pictures;
};

EpubContent build_epub_content(const layout::model::Document& document);

std::string epub_runs_html(const layout::model::Document& document,
                           const std::vector<layout::model::Run>& runs,
                           const layout::model::TextFormat& paragraph_format);

// Depth first, each item before its members; hidden items are left out with their members.
void collect_visible_items(const std::vector<layout::model::Item>& items,
                           std::vector<const layout::model::Item*>& list);
// By the top of each item's box on its page, keeping the order of equal tops.
void sort_items_by_top(std::vector<const layout::model::Item*>& list);

// The class a paragraph style id is written with.
std::string epub_class_name(const std::optional<std::string>& style);

}  // namespace layout::epub

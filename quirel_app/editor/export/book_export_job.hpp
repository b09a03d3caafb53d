#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor::extras {

struct BookExportInput {
    std::vector<std::filesystem::path> chapters;  // in book order
    std::filesystem::path target;                 // after the extension step
    bool run_on = false;                          // page numbers run on from chapter to chapter
};

struct BookExported {
    std::uint64_t pages = 0;
};
struct BookFailed {
    std::string message;
};

using BookExportOutcome = std::variant<BookExported, BookFailed>;

// Makes the chapter's numbering start at `number` on its first page: the section starting there
// takes it, or a decimal section without a prefix is put in front.
void start_numbering_at(layout::model::Document& document, std::uint32_t number);

// One opened chapter: its document with the book's numbering, its composition and its outline title.
struct BookChapter {
    layout::model::Document document;
    std::vector<layout::compose::ComposedStory> frames;
    std::string title;
};

// The PDF of every chapter's pages in order, with an outline entry for each chapter that has pages.
std::expected<std::string, std::string> book_pdf(const std::vector<BookChapter>& chapters,
                                                 std::string fallback_title);

// Opens every chapter file, composes it and writes all their pages into one PDF with one outline.
// The first failure ends the job and leaves the target as it was.
BookExportOutcome book_export_job(const BookExportInput& input);

}  // namespace quirel_app::editor::extras

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/epub/epub_page_targets.hpp"
#include "layout/epub/epub_pictures.hpp"
#include "layout/model/document.hpp"
#include "layout/model/text_format.hpp"

namespace layout::epub {

struct HeadingEntry {
    std::string text;
    unsigned level = 1;
    std::string anchor;
};

// What the book is packaged from: the content body, the style sheet, the headings and the pictures.
struct EpubContent {
    std::string body;
    std::string style_sheet;
    std::vector<HeadingEntry> headings;
    std::vector<BookPicture> pictures;
};

// The book's content, links to pages leading to `pages`, its text variables showing what they show with
// the name and date of `job`.
EpubContent build_epub_content(const layout::model::Document& document, const PageTargets& pages,
                               const layout::compose::CompositionJob& job);
// The same finding the pages' targets, dated today.
EpubContent build_epub_content(const layout::model::Document& document);

// Today's date and no name, for a book that is given neither.
layout::compose::CompositionJob epub_today_job();

// What inline runs share across a book: footnotes, numbered as the printed pages number them and written
// as notes after their paragraph, and the texts that cross-references point to.
struct EpubInlineState {
    std::uint32_t footnote = 0;  // the number of the last footnote counted
    std::size_t notes = 0;       // notes written in the whole book, for their ids
    std::string asides;          // the notes waiting for the end of their paragraph or table
    // Cross-reference key -> the text of its target.
    std::unordered_map<std::string, std::string> targets;
    // Cross-reference key -> the id of its target in the book.
    std::unordered_map<std::string, std::string> target_ids;
    // The classes of runs coloured or sized otherwise than their paragraph: class, declarations.
    std::map<std::string, std::string> run_classes;
    // The book's pictures, to which those anchored in the text are added; none leaves them out.
    std::vector<BookPicture>* pictures = nullptr;
    std::string language;                     // the book's, which text in no language of its own is in
    std::unordered_set<std::string> anchors;  // names of the anchors whose id is written, the first of each
    // The link of the frames that show the story, which a run without one of its own takes.
    const layout::model::Link* frame_link = nullptr;
    // Where links to pages lead, by page index; none leaves them out.
    const PageTargets* pages = nullptr;
    // The marks of the pages whose target the next block is, written at its start.
    std::string page_marks;
    // The name and date the book's text variables show.
    layout::compose::CompositionJob job;
};

// The address a link has in the book; none for a page, which a book does not have, or an address
// without a scheme.
std::optional<std::string> epub_link_address(const layout::model::Link* link);

// The words a text variable shows on every page alike, a title, an author, a date or the user's own text,
// which the book keeps; nothing for another special, nor for a variable that shows its own page's words.
std::string epub_variable_text(const layout::model::Document& document,
                               const layout::model::RunSpecial& special,
                               const layout::compose::CompositionJob& job);

// The paragraph's text as inline XHTML: a footnote becomes a link to its note, which waits in
// `state.asides`; a cross-reference or a text variable becomes the text it shows; an anchored picture an
// image in the line; other inline objects are left out. A run sized or coloured otherwise than the paragraph
// is a span of a class kept in `state.run_classes`.
std::string epub_runs_html(const layout::model::Document& document,
                           const std::vector<layout::model::Run>& runs,
                           const layout::model::TextFormat& paragraph_format, EpubInlineState& state);

// Depth first, each item before its members; what an exported page leaves out (a hidden item, one on a
// hidden or non-printing layer) is left out with its members.
void collect_visible_items(const layout::model::Document& document,
                           const std::vector<layout::model::Item>& items,
                           std::vector<const layout::model::Item*>& list);
// By the top of each item's box on its page, keeping the order of equal tops.
void sort_items_by_top(std::vector<const layout::model::Item*>& list);

// The class a paragraph style id is written with.
std::string epub_class_name(const std::optional<std::string>& style);

}  // namespace layout::epub

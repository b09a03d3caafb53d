#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gui_kit/menu.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/chunk_memo.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::bars {

// The zoom as a whole per cent, an exact half to the even neighbour: 0.125 reads "12%".
std::string zoom_label(double zoom);

// Zoom In, Zoom Out, a separator, Fit Page, Fit Spread and Actual Size, each dispatching its action.
std::vector<gui_kit::MenuItem> zoom_menu_items();

// Which page buttons are off: the first two on the first page, the last two on the last.
struct PageButtons {
    bool back_disabled = true;
    bool forward_disabled = true;
};
PageButtons page_buttons(std::size_t current, std::size_t pages);

// "Page iii of 12"; an empty page number without a document.
std::string page_of_text(const layout::model::Document* document, std::size_t current);

// The words and characters of the whole document's text.
CountedWords count_document_words(const layout::model::Document& document, std::uint64_t counter);

// The count of each chunk of blocks last counted.
using WordCountMemo = ChunkMemo<layout::compose::WordCharCount>;
// The same count, reading again only the chunks of blocks the memo does not hold; the memo then holds
// this document's.
CountedWords count_document_words(const layout::model::Document& document, std::uint64_t counter,
                                  WordCountMemo& memo);
// "3 words, 12 characters".
std::string word_count_text(const CountedWords& count);

// Opens the inspector on the print check.
void open_print_check(Editor& editor, EditorContext& cx);

}  // namespace quirel_app::editor::bars

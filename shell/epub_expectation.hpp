#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docimport/import_result.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace shell {

// A block the book must give back, with the place it comes from ("paragraph 3 of story 2").
struct ExpectedBlock {
    std::string place;
    docimport::ImportBlock block;
};

// What a reader must find in the book of a document, in the form the HTML reader gives it: the
// paragraphs and tables of the stories in reading order, each footnote as a paragraph after its
// paragraph or table, and the pictures the book can hold. What a book keeps in its style sheet (a
// paragraph's own font, a colour) is not in it; formats a run sets beside its paragraph are.
struct ExpectedBook {
    std::vector<ExpectedBlock> blocks;
    std::vector<const std::vector<std::uint8_t>*> pictures;
};

// Text variables show the name and date of `job`.
ExpectedBook expected_book(const layout::model::Document& document,
                           const layout::compose::CompositionJob& job);

}  // namespace shell

#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace shell {

// Reads the book of the document back as a reader would and compares it with the document, story by
// story in reading order: every character, the kind of each paragraph (heading, list item with its
// number and level), the formats runs set apart from their paragraph, links, tables with their cells'
// places, spans and text, and pictures. White space is folded as a reader folds it. Nothing when they
// agree, else the sentence naming the first difference and its place. Text variables show the name and
// date of `job`, as they do in the book.
std::expected<void, std::string> compare_book(const layout::model::Document& document,
                                              std::span<const std::byte> book,
                                              const layout::compose::CompositionJob& job);

}  // namespace shell

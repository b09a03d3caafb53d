#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/model_error.hpp"

namespace layout::model {

// Where a page reference moves to; none removes the link.
using PageMapping = std::function<std::optional<std::uint64_t>(std::uint64_t)>;

// Page links after inserting `count` pages at `at`.
PageMapping insert_page_mapping(std::size_t at, std::uint64_t count);
// Page links after deleting page `deleted`, leaving `remaining` pages.
PageMapping delete_page_mapping(std::size_t deleted, std::size_t remaining);
// Page links after duplicating page `page` (the copy goes right after it).
PageMapping duplicate_page_mapping(std::size_t page);
// Page links after moving page `from` to position `to`.
PageMapping move_page_mapping(std::size_t from, std::size_t to);

// Moves the Page links of the items and their descendants; a mapping without an answer removes the link.
void remap_page_refs(std::vector<Item>& items, const PageMapping& mapping);

// Moves the page links of every item on pages and templates and of every run of every story (items anchored
// in text keep theirs). Lists and stories without such links stay shared with other copies.
void remap_document_page_refs(Document& document, const PageMapping& mapping);

// Inserts `count` pages after page `after` (at the front when none; at the end when it is past the last
// page), based on `template_id`. Succeeds with the index of the first new page.
std::expected<std::size_t, ModelError> insert_pages(Document& document, std::optional<std::size_t> after,
                                                    std::uint64_t count, std::optional<Id> template_id);

// Deletes the listed pages (indices past the last page are ignored), closing the frame chains over the gap,
// and removes the stories that no text frame shows.
std::expected<void, ModelError> delete_pages(Document& document, std::span<const std::size_t> pages);

// Puts a copy of the page with new item ids and copied stories right after it; succeeds with its index.
std::expected<std::size_t, ModelError> duplicate_page(Document& document, std::size_t page);

}  // namespace layout::model

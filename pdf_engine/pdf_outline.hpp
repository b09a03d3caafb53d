#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pdf_engine/pdf_content.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_page_types.hpp"

namespace pdf_engine {

// Where a destination can point: each page's object number and the high y of its media rectangle in
// page coordinates, from which a page position becomes a PDF top.
struct PageTargets {
    std::vector<std::int32_t> objects;
    std::vector<double> media_top;
};

inline constexpr std::size_t kMostOutlineItems = 10000;

// Levels made 1 for 0, and never more than one deeper than the entry before.
std::vector<std::uint8_t> normalise_levels(const std::vector<std::uint8_t>& levels);

// The entries whose parent is `parent` (an entry index, or none for the root), in entry order; the
// parent of an entry is the nearest earlier one of a smaller level.
std::vector<std::size_t> outline_children(const std::vector<std::uint8_t>& levels,
                                          std::optional<std::size_t> parent);

// [page /XYZ 0 top 0].
void write_destination(PdfObjectWriter& writer, const PageTargets& targets, std::size_t page, double y);

// The outline root and its items with the writer's next numbers; the root's number, or none when no
// entry points at an existing page.
std::optional<std::int32_t> write_outline(PdfObjectWriter& writer, const std::vector<OutlineEntry>& entries,
                                          const PageTargets& targets);

// One link annotation as object `number`; x0 and y1 are the low x and high y of the page's media
// rectangle.
void write_link_annotation(PdfObjectWriter& writer, std::int32_t number, const LinkRecord& link, double x0,
                           double y1, const PageTargets& targets);

// Only web and mail addresses become links: "http:", "https:" and "mailto:", in any case.
bool link_uri_allowed(std::string_view uri);

}  // namespace pdf_engine

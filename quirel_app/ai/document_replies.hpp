#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/print_finding.hpp"

// The replies no list builder makes: the document in view, its pages and its frames.
namespace quirel_app::ai {

inline constexpr std::size_t excerpt_chars = 100;

// {"name", "pages", "stories", "overset", "print_check", "missing_fonts"}: the print check's findings
// as [{"kind", "page", "item", "error"}] in the check's order, and the families of its missing fonts,
// each once.
base::json::Value document_status_json(std::string_view name, const layout::model::Document& document,
                                       std::span<const layout::model::Id> overset,
                                       std::span<const editor::print_check::Finding> findings);

// {"pages": [{"index", "label", "template", "width", "height", "items"}], "templates": [{"id", "name",
// "prefix"}]}
base::json::Value pages_json(const layout::model::Document& document);

// {"frames": [{"id", "kind", "page", "bounds", "story", "excerpt"}]}: the items of the pages, inside
// groups too, in page order; the excerpt is the first characters composed into a text frame.
base::json::Value frames_json(const layout::model::Document& document,
                              const std::vector<layout::compose::ComposedStory>& composition,
                              std::span<const std::uint64_t> pages);

}  // namespace quirel_app::ai

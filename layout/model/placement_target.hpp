#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::model {

struct PageTarget {
    std::size_t page = 0;  // index into Document::pages
    friend bool operator==(const PageTarget&, const PageTarget&) = default;
};

enum class TemplateSide : std::uint8_t { Left, Right };

struct TemplateTarget {
    Id master = 0;
    TemplateSide side = TemplateSide::Right;
    friend bool operator==(const TemplateTarget&, const TemplateTarget&) = default;
};

// Where new items go: a page, or one side of a page template. Variants in order: Page, Template.
using PlacementTarget = std::variant<PageTarget, TemplateTarget>;

// The item list of the target, detached from other copies; none when there is no such page or template.
std::vector<Item>* target_items(Document& document, const PlacementTarget& target);

}  // namespace layout::model

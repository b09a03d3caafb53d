#pragma once

#include <cstddef>
#include <expected>
#include <variant>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/model_error.hpp"

namespace layout::model {

// A template chain holds at most this many templates.
inline constexpr std::size_t kTemplateChainLimit = 32;

// The templates a page shows, most basic first and the page's own last; a cycle or a missing template
// ends the chain.
std::vector<const Master*> template_chain(const Document& document, std::size_t page);

// The side of a template a page shows: left on a left-hand page, right otherwise.
const MasterPage& template_side(const Document& document, const Master& master, std::size_t page);

struct TemplateSource {
    Id master = 0;
    friend bool operator==(const TemplateSource&, const TemplateSource&) = default;
};
struct PageSource {
    friend bool operator==(const PageSource&, const PageSource&) = default;
};

// Variants in order: Template, Page.
using DisplaySource = std::variant<TemplateSource, PageSource>;

struct PageDisplayItem {
    DisplaySource source;
    const Item* item = nullptr;  // a top-level item of the template side or of the page
};

// What a page shows, back to front: the templates' items (most basic first) less those hidden on the page
// or overridden by it, then the page's own items.
std::vector<PageDisplayItem> page_display_items(const Document& document, std::size_t page);

// The templates' guides (most basic first), then the page's own.
std::vector<Guide> page_guides(const Document& document, std::size_t page);

// Replaces a template item shown on the page by a copy of its own, with new ids and copied stories, put on
// top of the page's items; succeeds with the copy's id.
std::expected<Id, ModelError> override_master_item(Document& document, std::size_t page, Id template_item);

// Overrides every template item the page shows, in display order; stops at the first error, keeping the
// overrides made before it.
std::expected<std::vector<Id>, ModelError> override_all_master_items(Document& document, std::size_t page);

}  // namespace layout::model

#include "layout/model/templates.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/try.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"

namespace layout::model {
namespace {

const Master* find_master(const Document& document, Id id) {
    for (const Master& master : document.masters) {
        if (master.id == id) return &master;
    }
    return nullptr;
}

}  // namespace

std::vector<const Master*> template_chain(const Document& document, std::size_t page) {
    std::vector<const Master*> chain;
    if (page >= document.pages.size()) return chain;
    std::optional<Id> next = document.pages[page].master;
    while (next && chain.size() < kTemplateChainLimit) {
        const Master* master = find_master(document, *next);
        if (master == nullptr) break;
        const bool seen =
            std::any_of(chain.begin(), chain.end(), [&](const Master* m) { return m->id == *next; });
        if (seen) break;
        chain.push_back(master);
        next = master->based_on;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

const MasterPage& template_side(const Document& document, const Master& master, std::size_t page) {
    return is_left_page(document.setup, page) ? master.left : master.right;
}

std::vector<PageDisplayItem> page_display_items(const Document& document, std::size_t page) {
    std::vector<PageDisplayItem> out;
    if (page >= document.pages.size()) return out;
    const Page& p = document.pages[page];
    std::unordered_set<Id> overridden;
    for (const Item& item : *p.items) {
        if (item.overrides) overridden.insert(*item.overrides);
    }
    for (const Master* master : template_chain(document, page)) {
        for (const Item& item : *template_side(document, *master, page).items) {
            if (p.hidden_master_items.contains(item.id) || overridden.contains(item.id)) continue;
            out.push_back({TemplateSource{master->id}, &item});
        }
    }
    for (const Item& item : *p.items) out.push_back({PageSource{}, &item});
    return out;
}

std::vector<Guide> page_guides(const Document& document, std::size_t page) {
    std::vector<Guide> out;
    if (page >= document.pages.size()) return out;
    for (const Master* master : template_chain(document, page)) {
        const std::vector<Guide>& guides = template_side(document, *master, page).guides;
        out.insert(out.end(), guides.begin(), guides.end());
    }
    const std::vector<Guide>& own = document.pages[page].guides;
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

std::expected<Id, ModelError> override_master_item(Document& document, std::size_t page, Id template_item) {
    const Item* original = nullptr;
    for (const PageDisplayItem& entry : page_display_items(document, page)) {
        if (std::holds_alternative<TemplateSource>(entry.source) && entry.item->id == template_item) {
            original = entry.item;
            break;
        }
    }
    if (original == nullptr) return std::unexpected(ModelError::NoSuchItem);

    Item copy = clone_item(*original);
    IdRenewal renewal;
    renew_item_ids(document, copy, renewal);
    link_copied_stories(document.stories, renewal);
    // Only the top-level copy stands in for a template item; its children stand in for nothing.
    visit_objects_mut(copy, [](Item& item) { item.overrides.reset(); });
    copy.overrides = template_item;
    const Id id = copy.id;
    document.pages.make_mut(page).items.make_mut().push_back(std::move(copy));
    return id;
}

std::expected<std::vector<Id>, ModelError> override_all_master_items(Document& document, std::size_t page) {
    std::vector<Id> shown;
    for (const PageDisplayItem& entry : page_display_items(document, page)) {
        if (std::holds_alternative<TemplateSource>(entry.source)) shown.push_back(entry.item->id);
    }
    std::vector<Id> made;
    for (Id id : shown) {
        BASE_TRY_INTO(result, override_master_item(document, page, id));
        made.push_back(*result);
    }
    return made;
}

}  // namespace layout::model

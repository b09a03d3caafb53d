#include "layout/idml/idml_spreads.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "layout/idml/idml_page_items.hpp"
#include "layout/idml/idml_transform.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kPagesPerSpread = 10;
constexpr std::size_t kGuidesPerPage = 1000;

struct PageSlot {
    geometry::Rect box;
    geometry::Affine to_page;  // spread coordinates to the page's, its top-left corner at 0 0
    pugi::xml_node element;
    std::vector<Item> items;
    std::vector<Guide> guides;
    std::optional<PageSize> size;  // set when it is not the document's page size
};

geometry::Rect page_rect(const Setup& setup, pugi::xml_node page) {
    std::vector<double> numbers;
    if (const auto text = idml_attribute(page, "GeometricBounds")) {
        for (std::string_view word : split_space(*text)) {
            if (const auto n = parse_decimal(word)) numbers.push_back(*n);
        }
    }
    bool usable = numbers.size() == 4;
    for (double n : numbers) usable = usable && std::isfinite(n);
    if (!usable) return {0.0, 0.0, setup.width, setup.height};
    return geometry::Rect::from_corners({numbers[1], numbers[0]}, {numbers[3], numbers[2]});
}

std::optional<PageSize> own_page_size(const Setup& setup, const geometry::Rect& bounds) {
    // Written sizes are rounded, so a page within a thousandth of a point has the document's size.
    constexpr double kSame = 1e-3;
    if (std::abs(bounds.width() - setup.width) < kSame && std::abs(bounds.height() - setup.height) < kSame)
        return std::nullopt;
    return PageSize{bounds.width(), bounds.height()};
}

// A page's ruler guides lie in its own coordinates; the model's page starts at the bounds' top-left.
std::vector<Guide> page_guides(pugi::xml_node page, const geometry::Rect& bounds) {
    std::vector<Guide> guides;
    for (pugi::xml_node child : page.children()) {
        if (!is_element_named(child, "Guide")) continue;
        if (guides.size() == kGuidesPerPage) break;
        const auto location = idml_attribute(child, "Location");
        const auto at = location ? parse_decimal(*location) : std::nullopt;
        if (!at || !std::isfinite(*at)) continue;
        const bool vertical = idml_attribute(child, "Orientation") == "Vertical";
        guides.push_back({*at - (vertical ? bounds.x0 : bounds.y0), vertical});
    }
    return guides;
}

std::size_t slot_for(const std::vector<PageSlot>& slots, geometry::Point c) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const geometry::Rect& b = slots[i].box;
        if (b.x0 <= c.x && c.x < b.x1 && b.y0 <= c.y && c.y < b.y1) return i;
    }
    if (slots.size() == 1) return 0;
    std::size_t best = 0;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const geometry::Point centre = slots[i].box.center();
        const double distance = std::hypot(centre.x - c.x, centre.y - c.y);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace

std::uint64_t count_idml_spread_items(pugi::xml_node part) {
    const pugi::xml_node spread = find_idml_element(part, {"Spread", "MasterSpread"});
    if (!spread || !idml_child_element(spread, "Page")) return 0;
    return count_idml_page_items(spread);
}

std::expected<void, IdmlError> read_idml_spread(IdmlReadState& state, pugi::xml_node part,
                                                const std::optional<TemplateInfo>& template_info) {
    const pugi::xml_node spread = find_idml_element(part, {"Spread", "MasterSpread"});
    if (!spread) return std::unexpected(IdmlError::NotIdml);
    std::vector<PageSlot> slots;
    for (pugi::xml_node child : spread.children()) {
        if (!is_element_named(child, "Page")) continue;
        if (slots.size() == kPagesPerSpread) break;
        const geometry::Affine t = idml_item_transform(child);
        const geometry::Rect bounds = page_rect(state.document.setup, child);
        // The model's page starts at its top-left corner, which the bounds need not put at 0 0.
        const geometry::Affine to_page =
            geometry::Affine::translate(-bounds.x0, -bounds.y0) * inverse_or_identity(t);
        slots.push_back({t.apply(bounds),
                         to_page,
                         child,
                         {},
                         page_guides(child, bounds),
                         own_page_size(state.document.setup, bounds)});
    }
    if (slots.empty()) return {};

    std::vector<Item> items;
    if (auto read = read_idml_page_items(state, spread, {}, items); !read) return read;
    for (Item& item : items) {
        const geometry::Point c = item.transform.apply(item.bounds).center();
        PageSlot& slot = slots[slot_for(slots, c)];
        transform_idml_item(item, slot.to_page);
        slot.items.push_back(std::move(item));
    }

    if (!template_info) {
        for (PageSlot& slot : slots) {
            if (state.document.pages.size() > kMaxPages - 1) return std::unexpected(IdmlError::TooLarge);
            Page page;
            if (const auto applied = idml_attribute(slot.element, "AppliedMaster")) {
                if (const auto found = state.template_ids.find(*applied); found != state.template_ids.end()) {
                    page.master = found->second;
                }
            }
            page.items = ItemList(std::move(slot.items));
            page.guides = std::move(slot.guides);
            page.size = slot.size;
            if (const auto self = element_self(slot.element))
                state.page_ids.emplace(cut_chars(*self, kIdLength), state.document.pages.size());
            state.document.pages.push_back(std::move(page));
        }
        return {};
    }

    Master master;
    master.id = take_id(state.document);
    state.template_ids[template_info->self] = master.id;
    master.name = cut_chars(template_info->name, kIdLength);
    master.prefix = cut_chars(template_info->prefix, 10);
    if (slots.size() == 1) {
        master.right.items = ItemList(std::move(slots[0].items));
        master.right.guides = std::move(slots[0].guides);
    } else {
        master.left.items = ItemList(std::move(slots[0].items));
        master.left.guides = std::move(slots[0].guides);
        master.right.items = ItemList(std::move(slots[1].items));
        master.right.guides = std::move(slots[1].guides);
    }
    state.document.masters.push_back(std::move(master));
    return {};
}

}  // namespace layout::idml

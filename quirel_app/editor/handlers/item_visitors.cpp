#include "quirel_app/editor/handlers/item_visitors.hpp"

#include <algorithm>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commands/arrangement.hpp"

namespace quirel_app::editor {

namespace model = layout::model;

void lock_item(model::Item& item) {
    if (!model::as_group(item)) item.locked = true;
}

void unlock_item(model::Item& item) {
    item.locked = false;
}

void clear_item_transform(model::Item& item) {
    if (model::as_group(item) || item.transform.is_identity()) return;
    const geometry::Point c{(item.bounds.x0 + item.bounds.x1) / 2, (item.bounds.y0 + item.bounds.y1) / 2};
    const geometry::Point shown = item.transform.apply(c);
    item.transform = geometry::Affine{};
    model::map_item_geometry(item, geometry::Affine{1, 0, 0, 1, shown.x - c.x, shown.y - c.y});
}

std::optional<model::Id> group_items(model::Document& document, std::span<const model::Id> ids) {
    if (ids.size() < 2) return std::nullopt;
    const auto first = commands::top_level_place(document, ids.front());
    if (!first) return std::nullopt;
    for (const model::Id id : ids) {
        const auto place = commands::top_level_place(document, id);
        if (!place || place->first.owner != first->first.owner || place->first.index != first->first.index)
            return std::nullopt;
    }
    std::vector<model::Item>& list = model::item_list_mut(document, first->first);
    const auto selected = [&](const model::Item& item) {
        return std::ranges::find(ids, item.id) != ids.end();
    };
    std::vector<model::Item> members;
    std::vector<model::Item> rest;
    std::size_t below_top = 0;  // unselected items below the topmost selected member
    for (model::Item& item : list) {
        if (selected(item)) {
            below_top = rest.size();
            members.push_back(std::move(item));
        } else {
            rest.push_back(std::move(item));
        }
    }
    model::Item group;
    group.id = model::take_id(document);
    group.layer = members.back().layer;
    group.bounds = model::item_extent(members.front());
    for (const model::Item& m : members) group.bounds = group.bounds.united(model::item_extent(m));
    group.kind = model::Group{std::move(members)};
    const model::Id id = group.id;
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(below_top), std::move(group));
    list = std::move(rest);
    return id;
}

std::vector<model::Id> ungroup_items(model::Document& document, std::span<const model::Id> ids) {
    std::vector<model::Id> selection;
    for (const model::Id id : ids) {
        const auto place = commands::top_level_place(document, id);
        if (!place) continue;
        const std::vector<model::Item>& shared = model::item_list(document, place->first);
        if (!model::as_group(shared[place->second])) {
            selection.push_back(id);
            continue;
        }
        std::vector<model::Item>& list = model::item_list_mut(document, place->first);
        const auto at = list.begin() + static_cast<std::ptrdiff_t>(place->second);
        std::vector<model::Item> members = std::move(model::as_group(*at)->items);
        for (const model::Item& m : members) selection.push_back(m.id);
        const auto pos = list.erase(at);
        list.insert(pos, std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
    }
    return selection;
}

}  // namespace quirel_app::editor

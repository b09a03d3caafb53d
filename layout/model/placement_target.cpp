#include "layout/model/placement_target.hpp"

namespace layout::model {

std::vector<Item>* target_items(Document& document, const PlacementTarget& target) {
    if (const auto* page = std::get_if<PageTarget>(&target)) {
        if (page->page >= document.pages.size()) return nullptr;
        return &document.pages.make_mut(page->page).items.make_mut();
    }
    const auto& side = std::get<TemplateTarget>(target);
    for (Master& master : document.masters) {
        if (master.id != side.master) continue;
        return side.side == TemplateSide::Left ? &master.left.items.make_mut()
                                               : &master.right.items.make_mut();
    }
    return nullptr;
}

}  // namespace layout::model

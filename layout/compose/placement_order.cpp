#include "layout/compose/placement_order.hpp"

#include <cmath>
#include <memory>

#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"
#include "text_engine/path_measure.hpp"

namespace layout::compose {

model::FrameLookup page_item_lookup(const model::Document& document) {
    model::FrameLookup lookup;
    std::vector<const model::Item*> items;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        items.clear();
        for (const model::Item& item : *document.pages[p].items) model::collect_items(item, items);
        for (const model::Item* item : items) lookup.try_emplace(item->id, model::FrameLookupEntry{p, item});
    }
    return lookup;
}

std::vector<ChainFrameRef> compose_placement_order(const model::FrameLookup& lookup,
                                                   const model::StyleList<model::ObjectStyle>& styles,
                                                   const std::vector<model::Id>& frames, bool from_template) {
    std::vector<ChainFrameRef> out;
    for (const model::FrameLookupEntry& entry : model::chain_text_frames(lookup, frames)) {
        const model::Item& item = *entry.item;
        const model::TextFrame& text = *model::as_text_frame(item);
        const ResolvedAppearance look = resolve_object_style(styles, item);
        const model::Rect box = model::content_rect(item.bounds, look.inset);
        ChainFrame frame;
        frame.x0 = box.x0;
        frame.y0 = box.y0;
        frame.x1 = box.x1;
        frame.y1 = box.y1;
        const auto& t = item.transform;
        frame.transform = {t.a, t.b, t.c, t.d, t.e, t.f};
        frame.page_index = entry.page;
        frame.item_id = item.id;
        frame.vertical_align = text.vertical;
        frame.auto_height = text.auto_height;
        frame.from_template = from_template;
        if (text.path) {
            // Values that are not finite count as 0, infinities included.
            model::PathText setting = *text.path;
            if (!std::isfinite(setting.start)) setting.start = 0.0;
            if (!std::isfinite(setting.shift)) setting.shift = 0.0;
            const model::TextPathPlacement placement = model::text_path_placement(item, setting);
            auto path = std::make_shared<FrameTextPath>();
            path->path = text_engine::measure_path(placement.outline);
            path->total_length = path->path.total_length;
            path->baseline_offset = placement.shift;
            path->start_distance = placement.start * path->total_length;
            frame.text_path = std::move(path);
        }
        out.push_back({std::move(frame), &item});
    }
    return out;
}

}  // namespace layout::compose

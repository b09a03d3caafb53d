#include "layout/compose/story_frame_boxes.hpp"

#include "layout/compose/object_style.hpp"

namespace layout::compose {

std::vector<FrameBox> story_frame_boxes(const model::StyleList<model::ObjectStyle>& object_styles,
                                        const model::FrameLookup& lookup,
                                        const std::vector<model::Id>& frames, bool from_template) {
    std::vector<FrameBox> boxes;
    for (const model::FrameLookupEntry& entry : model::chain_text_frames(lookup, frames)) {
        const model::Item& item = *entry.item;
        const model::TextFrame& text = std::get<model::TextFrame>(item.kind);
        FrameBox box;
        box.content = model::content_rect(item.bounds, resolve_object_style(object_styles, item).inset);
        box.transform = item.transform;
        box.page_index = entry.page;
        box.frame = item.id;
        box.bounds_bottom = item.bounds.y1;
        box.vertical = text.vertical;
        box.from_template = from_template;
        box.auto_height = text.auto_height;
        box.item = &item;
        if (text.path) {
            const model::TextPathPlacement placement = model::text_path_placement(item, *text.path);
            auto record = std::make_shared<FramePathRecord>();
            record->path = text_engine::measure_path(placement.outline);
            record->shift = placement.shift;
            record->start_distance = placement.start * record->path.total_length;
            box.path = std::move(record);
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

}  // namespace layout::compose

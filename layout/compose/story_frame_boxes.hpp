#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "layout/model/frame_boxes.hpp"
#include "layout/model/item.hpp"
#include "layout/model/styles.hpp"
#include "text_engine/path_measure.hpp"

namespace layout::compose {

// Text along a frame's outline, shared by every box of that frame.
struct FramePathRecord {
    text_engine::MeasuredPath path;
    double shift = 0.0;           // -1000..1000
    double start_distance = 0.0;  // along the path
};

// Where a frame of a story's chain lets text go.
struct FrameBox {
    model::Rect content;  // the bounds less the resolved inset, never inside out
    model::Affine transform;
    std::uint64_t page_index = 0;
    model::Id frame = 0;
    double bounds_bottom = 0.0;
    std::shared_ptr<const FramePathRecord> path;
    model::VerticalAlign vertical = model::VerticalAlign::Top;
    bool from_template = false;
    bool auto_height = false;
    const model::Item* item = nullptr;
};

// The visible text frames among the first 20000 ids of the chain, in chain order.
std::vector<FrameBox> story_frame_boxes(const model::StyleList<model::ObjectStyle>& object_styles,
                                        const model::FrameLookup& lookup,
                                        const std::vector<model::Id>& frames, bool from_template);

}  // namespace layout::compose

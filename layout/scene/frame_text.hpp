#pragma once

#include <optional>
#include <vector>

#include "layout/model/item.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

// What item scenes need of a composed text frame.
struct ComposedFrameView {
    Rect box;  // frame coordinates
    Affine transform;
    double text_bottom = 0.0;
    bool auto_height = false;
};

// The composed text that the item scenes draw into text frames. A frame that the source does not know is
// drawn like a shape: fill, stroke and link, no text.
class FrameTextSource {
  public:
    virtual ~FrameTextSource() = default;
    // The composed frame of a text frame; for a template item, the one composed for `page_index`.
    virtual std::optional<ComposedFrameView> find_frame(model::Id item, bool from_template,
                                                        std::uint64_t page_index) const = 0;
    // Appends the frame's text and returns copies of its anchored items, already placed, in list order.
    virtual std::vector<model::Item> append_text(model::Id item, bool from_template, std::uint64_t page_index,
                                                 std::vector<SceneNode>& nodes) const = 0;
};

// A source without any composed text.
class NoFrameText final : public FrameTextSource {
  public:
    std::optional<ComposedFrameView> find_frame(model::Id, bool, std::uint64_t) const override {
        return std::nullopt;
    }
    std::vector<model::Item> append_text(model::Id, bool, std::uint64_t,
                                         std::vector<SceneNode>&) const override {
        return {};
    }
};

}  // namespace layout::scene

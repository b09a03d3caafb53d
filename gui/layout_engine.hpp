#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gui/geometry.hpp"
#include "gui/layout_style.hpp"

namespace gui {

using LayoutId = std::uint32_t;

// Sizes a leaf's content box: a known width or height is imposed; an available width of nothing
// asks for the widest (max-content) size and of 0 for the narrowest (min-content) one.
using MeasureFn =
    std::function<Size(std::optional<float> known_width, std::optional<float> known_height,
                       std::optional<float> available_width, std::optional<float> available_height)>;

// Flexbox and grid layout of one frame's boxes.
class LayoutEngine {
  public:
    LayoutEngine();
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    void clear();
    LayoutId add(const LayoutStyle& style, std::span<const LayoutId> children);
    LayoutId add_measured(const LayoutStyle& style, MeasureFn measure);
    // Lays out a root that fills `available`.
    void compute(LayoutId root, Size available, float rem_size);
    // Lays out a root sized by its own style and content, within `available`.
    void compute_fit(LayoutId root, Size available, float rem_size);
    // For a tree kept across frames: the size of a root under the given sizes and room, measured
    // without placing anything; the answers are kept until clear(), as nothing of the tree changes.
    Size measure(LayoutId root, std::optional<float> known_width, std::optional<float> known_height,
                 std::optional<float> available_width, std::optional<float> available_height, float rem_size);
    // Places a root's tree within a box of exactly `size`.
    void place(LayoutId root, Size size, float rem_size);
    // Whether a measure since the last place() found sizes it had not measured before.
    bool measured_since_place() const { return measured_; }
    // The border box relative to the parent's border box.
    Bounds bounds(LayoutId id) const { return {nodes_[id].position, nodes_[id].size}; }
    // How far the children reach, padding included, for scrolling.
    Size content_size(LayoutId id) const { return nodes_[id].content; }
    const LayoutStyle& style(LayoutId id) const { return nodes_[id].style; }
    std::span<const LayoutId> children(LayoutId id) const { return nodes_[id].children; }
    std::size_t size() const { return count_; }

  private:
    using Opt = std::optional<float>;
    struct Axes {
        Opt width;
        Opt height;
    };
    struct CacheEntry {
        Axes known, available, parent;
        Size result;
    };
    struct Node {
        LayoutStyle style;
        std::vector<LayoutId> children;
        MeasureFn measure;
        Point position;
        Size size;
        Size content;
        std::vector<CacheEntry> cache;
        bool percent_sized = false;  // its own sizes or padding depend on the parent's size
    };
    struct Item;
    struct FlexScratch;
    struct FlexPass;

    // With content_only the box's own width and height are left out: its content decides.
    Size compute_node(LayoutId id, Axes known, Axes available, Axes parent, bool perform,
                      bool content_only = false);
    Size compute_leaf(Node& node, Axes known, Axes available, Axes parent);
    Size compute_flex(LayoutId id, Axes known, Axes available, Axes parent, bool perform);
    Size compute_grid(LayoutId id, Axes known, Axes available, Axes parent, bool perform);
    void place_absolute(LayoutId id, Size container, Edges<float> border, Point content_start);
    Edges<float> resolve_edges(const Edges<Length>& edges, Opt basis) const;

    Node& next_node(const LayoutStyle& style);

    std::vector<Node> nodes_;
    std::vector<std::unique_ptr<FlexScratch>> flex_scratch_;  // one per level of recursion
    std::size_t flex_depth_ = 0;
    std::size_t count_ = 0;  // nodes of this frame; the rest wait to be reused
    float rem_ = 16;
    bool measured_ = false;
};

}  // namespace gui

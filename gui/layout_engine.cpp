#include "gui/layout_engine.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gui {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

bool same(std::optional<float> a, std::optional<float> b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::fabs(*a - *b) < 1e-4f;
}

float clamp_size(float value, float min, float max) {
    return std::max(min, std::min(value, max));
}

std::optional<float> minus(std::optional<float> value, float by) {
    if (!value) return std::nullopt;
    return std::max(0.0f, *value - by);
}

bool is_scroll_container(Overflow overflow) {
    return overflow != Overflow::Visible;
}

}  // namespace

struct LayoutEngine::Item {
    LayoutId id;
    Edges<float> margin;
    bool margin_auto_start = false;  // along the main axis
    bool margin_auto_end = false;
    bool cross_margin_auto_start = false;
    bool cross_margin_auto_end = false;
    float base = 0;
    float hypothetical = 0;
    float min_main = 0;
    // The automatic minimum of an item whose own size is its basis is never above that basis, so it
    // only matters when the line shrinks the item: until then it is left unmeasured.
    bool min_deferred = false;
    std::optional<float> min_cross_basis, min_cross_available, min_size;
    float max_main = infinity;
    float pb_main = 0;
    float target = 0;
    float clamped = 0;
    bool frozen = false;
    float cross = 0;
    std::optional<float> definite_cross;
    float min_cross = 0;
    float max_cross = infinity;
    Align align = Align::Stretch;
    float main_position = 0;
    float cross_position = 0;

    float margin_main(bool row) const {
        return row ? margin.left + margin.right : margin.top + margin.bottom;
    }
    float margin_cross(bool row) const {
        return row ? margin.top + margin.bottom : margin.left + margin.right;
    }
};

// Nodes are kept and refilled: a frame adds as many as the last one, and their vectors keep their
// capacity rather than being allocated again.
void LayoutEngine::clear() {
    // Measure callbacks point into the elements of the frame that made them.
    for (std::size_t i = 0; i < count_; ++i) nodes_[i].measure = nullptr;
    count_ = 0;
}

LayoutEngine::Node& LayoutEngine::next_node(const LayoutStyle& style) {
    if (count_ == nodes_.size()) nodes_.emplace_back();
    Node& node = nodes_[count_++];
    node.style = style;
    node.children.clear();
    node.measure = nullptr;
    node.position = {};
    node.size = {};
    node.content = {};
    node.cache.clear();
    const auto percent = [](const Length& l) { return l.kind == Length::Kind::Percent; };
    const auto& p = style.padding;
    node.percent_sized = percent(style.width) || percent(style.height) || percent(style.min_width) ||
                         percent(style.min_height) || percent(style.max_width) || percent(style.max_height) ||
                         percent(p.top) || percent(p.right) || percent(p.bottom) || percent(p.left);
    return node;
}

LayoutId LayoutEngine::add(const LayoutStyle& style, std::span<const LayoutId> children) {
    Node& node = next_node(style);
    node.children.assign(children.begin(), children.end());
    return static_cast<LayoutId>(count_ - 1);
}

LayoutId LayoutEngine::add_measured(const LayoutStyle& style, MeasureFn measure) {
    Node& node = next_node(style);
    node.measure = std::move(measure);
    return static_cast<LayoutId>(count_ - 1);
}

void LayoutEngine::compute(LayoutId root, Size available, float rem_size) {
    rem_ = rem_size;
    for (std::size_t i = 0; i < count_; ++i) nodes_[i].cache.clear();
    const Axes window{available.width, available.height};
    const auto& style = nodes_[root].style;
    Axes known;
    known.width = style.width.resolve(available.width, rem_);
    known.height = style.height.resolve(available.height, rem_);
    if (!known.width) known.width = available.width;
    if (!known.height) known.height = available.height;
    const Size size = compute_node(root, known, window, window, true);
    nodes_[root].position = {};
    nodes_[root].size = size;
}

void LayoutEngine::compute_fit(LayoutId root, Size available, float rem_size) {
    rem_ = rem_size;
    const Axes window{available.width, available.height};
    const Size measured = compute_node(root, {}, window, window, false);
    const Size size = compute_node(root, {measured.width, measured.height}, window, window, true);
    nodes_[root].position = {};
    nodes_[root].size = size;
}

Size LayoutEngine::measure(LayoutId root, Opt known_width, Opt known_height, Opt available_width,
                           Opt available_height, float rem_size) {
    rem_ = rem_size;
    const Axes room{available_width, available_height};
    return compute_node(root, {known_width, known_height}, room, room, false);
}

void LayoutEngine::place(LayoutId root, Size size, float rem_size) {
    rem_ = rem_size;
    const Axes box{size.width, size.height};
    nodes_[root].size = compute_node(root, box, box, box, true);
    nodes_[root].position = {};
    measured_ = false;
}

Edges<float> LayoutEngine::resolve_edges(const Edges<Length>& edges, Opt basis) const {
    return {edges.top.resolve(basis, rem_).value_or(0), edges.right.resolve(basis, rem_).value_or(0),
            edges.bottom.resolve(basis, rem_).value_or(0), edges.left.resolve(basis, rem_).value_or(0)};
}

Size LayoutEngine::compute_node(LayoutId id, Axes known, Axes available, Axes parent, bool perform,
                                bool content_only) {
    Node& node = nodes_[id];
    const LayoutStyle& s = node.style;
    if (s.display == Display::None) {
        for (LayoutId child : node.children) {
            nodes_[child].size = {};
            nodes_[child].position = {};
        }
        return {};
    }
    // Known sizes come from the parent; otherwise the box's own definite size, within min and max.
    const float min_w = s.min_width.resolve(parent.width, rem_).value_or(0);
    const float min_h = s.min_height.resolve(parent.height, rem_).value_or(0);
    const float max_w = s.max_width.resolve(parent.width, rem_).value_or(infinity);
    const float max_h = s.max_height.resolve(parent.height, rem_).value_or(infinity);
    if (!known.width && !content_only) {
        if (auto w = s.width.resolve(parent.width, rem_)) known.width = clamp_size(*w, min_w, max_w);
    }
    if (!known.height && !content_only) {
        if (auto h = s.height.resolve(parent.height, rem_)) known.height = clamp_size(*h, min_h, max_h);
    }
    // Where a size is known the room available along it no longer matters, and a box whose own
    // sizes and padding are not percentages does not depend on its parent's size: leaving those out
    // lets the measuring passes of one frame share their results.
    if (known.width) available.width = known.width;
    if (known.height) available.height = known.height;
    if (!perform) {
        for (const auto& entry : node.cache) {
            if (same(entry.known.width, known.width) && same(entry.known.height, known.height) &&
                same(entry.available.width, available.width) &&
                same(entry.available.height, available.height) &&
                (!node.percent_sized ||
                 (same(entry.parent.width, parent.width) && same(entry.parent.height, parent.height)))) {
                return entry.result;
            }
        }
    }
    Size result;
    if (node.children.empty()) {
        result = compute_leaf(node, known, available, parent);
    } else if (s.display == Display::Grid) {
        result = compute_grid(id, known, available, parent, perform);
    } else {
        result = compute_flex(id, known, available, parent, perform);
    }
    Node& after = nodes_[id];
    if (!perform) {
        // Measuring under new sizes rewrites a leaf's content size: the tree needs placing again.
        measured_ = true;
        if (after.cache.size() >= 6) after.cache.erase(after.cache.begin());
        after.cache.push_back({known, available, parent, result});
    } else {
        after.size = result;
    }
    return result;
}

Size LayoutEngine::compute_leaf(Node& node, Axes known, Axes available, Axes parent) {
    const LayoutStyle& s = node.style;
    const Edges<float> padding = resolve_edges(s.padding, parent.width);
    const float pb_w = padding.left + padding.right + s.border.left + s.border.right;
    const float pb_h = padding.top + padding.bottom + s.border.top + s.border.bottom;
    const float min_w = s.min_width.resolve(parent.width, rem_).value_or(0);
    const float min_h = s.min_height.resolve(parent.height, rem_).value_or(0);
    const float max_w = s.max_width.resolve(parent.width, rem_).value_or(infinity);
    const float max_h = s.max_height.resolve(parent.height, rem_).value_or(infinity);
    Size content;
    if (node.measure && (!known.width || !known.height)) {
        Opt avail_w = known.width ? Opt(*known.width - pb_w) : minus(available.width, pb_w);
        if (avail_w && max_w < infinity) avail_w = std::min(*avail_w, max_w - pb_w);
        content = node.measure(minus(known.width, pb_w), minus(known.height, pb_h), avail_w,
                               known.height ? Opt(*known.height - pb_h) : minus(available.height, pb_h));
    }
    Size size;
    size.width = known.width ? *known.width : clamp_size(content.width + pb_w, std::max(min_w, pb_w), max_w);
    size.height =
        known.height ? *known.height : clamp_size(content.height + pb_h, std::max(min_h, pb_h), max_h);
    node.content = {content.width + pb_w, content.height + pb_h};
    return size;
}

// Working lists of one level of flex recursion, kept between calls: a frame lays out thousands of
// containers, and each would otherwise allocate its own lists.
struct LayoutEngine::FlexScratch {
    std::vector<Item> items;
    std::vector<LayoutId> absolutes;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::vector<float> line_cross, line_offset;
};

LayoutEngine::LayoutEngine() = default;
LayoutEngine::~LayoutEngine() = default;

// One call of compute_flex: the container's box resolved once, and the phases that share it.
struct LayoutEngine::FlexPass {
    inline FlexPass(LayoutEngine& engine, LayoutId id, FlexScratch& scratch, Axes known, Axes available,
                    Axes parent);

    float main_of(Size size) const { return row ? size.width : size.height; }
    float cross_of(Size size) const { return row ? size.height : size.width; }
    Axes make_axes(Opt main, Opt cross) const { return row ? Axes{main, cross} : Axes{cross, main}; }

    // The phases, in the order they run. Inline, so that they fold back into compute_flex, which runs
    // for every container of every frame.
    inline void collect_items(bool perform);
    inline void add_item(LayoutId child);
    inline void measure_min(Item& item);
    inline void break_lines();
    inline void size_main();
    inline void resolve_flexible_lengths(std::size_t begin, std::size_t end);
    inline void size_items_cross();
    inline void size_lines_cross();
    inline void place_lines_cross();
    inline void place_line(std::size_t l);
    inline void place_children(Size size);

    LayoutEngine& engine;
    LayoutId id;
    // No node is added while computing, so the style stays where it is.
    const LayoutStyle& s;
    std::vector<Item>& items;
    std::vector<LayoutId>& absolutes;
    std::vector<std::pair<std::size_t, std::size_t>>& lines;
    std::vector<float>& line_cross;
    std::vector<float>& line_offset;
    const bool row;
    float pb_left = 0, pb_right = 0, pb_top = 0, pb_bottom = 0, pb_w = 0, pb_h = 0;
    float min_w = 0, min_h = 0, max_w = infinity, max_h = infinity;
    // The inner box the children see, where it is known.
    Axes percent_basis;
    float main_gap = 0, cross_gap = 0;
    Opt inner_main, inner_cross, avail_main, avail_cross;
    float main_size = 0, cross_size = 0;
};

LayoutEngine::FlexPass::FlexPass(LayoutEngine& engine, LayoutId id, FlexScratch& scratch, Axes known,
                                 Axes available, Axes parent)
    : engine(engine),
      id(id),
      s(engine.nodes_[id].style),
      items(scratch.items),
      absolutes(scratch.absolutes),
      lines(scratch.lines),
      line_cross(scratch.line_cross),
      line_offset(scratch.line_offset),
      row(s.direction == FlexDirection::Row) {
    const float rem = engine.rem_;
    const Edges<float> padding = engine.resolve_edges(s.padding, parent.width);
    pb_left = padding.left + s.border.left;
    pb_right = padding.right + s.border.right;
    pb_top = padding.top + s.border.top;
    pb_bottom = padding.bottom + s.border.bottom;
    pb_w = pb_left + pb_right;
    pb_h = pb_top + pb_bottom;
    min_w = std::max(s.min_width.resolve(parent.width, rem).value_or(0), pb_w);
    min_h = std::max(s.min_height.resolve(parent.height, rem).value_or(0), pb_h);
    max_w = s.max_width.resolve(parent.width, rem).value_or(infinity);
    max_h = s.max_height.resolve(parent.height, rem).value_or(infinity);

    const Axes inner{minus(known.width, pb_w), minus(known.height, pb_h)};
    Axes inner_available{inner.width ? inner.width : minus(available.width, pb_w),
                         inner.height ? inner.height : minus(available.height, pb_h)};
    if (!inner.width && inner_available.width && max_w < infinity) {
        inner_available.width = std::min(*inner_available.width, max_w - pb_w);
    }
    percent_basis = inner;
    main_gap = (row ? s.column_gap : s.row_gap).resolve(row ? inner.width : inner.height, rem).value_or(0);
    cross_gap = (row ? s.row_gap : s.column_gap).resolve(row ? inner.height : inner.width, rem).value_or(0);
    inner_main = row ? inner.width : inner.height;
    inner_cross = row ? inner.height : inner.width;
    avail_main = row ? inner_available.width : inner_available.height;
    avail_cross = row ? inner_available.height : inner_available.width;
}

void LayoutEngine::FlexPass::collect_items(bool perform) {
    items.clear();
    absolutes.clear();
    for (LayoutId child : engine.nodes_[id].children) {
        const LayoutStyle& c = engine.nodes_[child].style;
        if (c.display == Display::None) {
            engine.compute_node(child, {}, {}, {}, perform);
            engine.nodes_[child].size = {};
            engine.nodes_[child].position = {};
            continue;
        }
        if (c.position == Position::Absolute) {
            absolutes.push_back(child);
            continue;
        }
        add_item(child);
    }
}

void LayoutEngine::FlexPass::add_item(LayoutId child) {
    const float rem = engine.rem_;
    const LayoutStyle& c = engine.nodes_[child].style;
    // Built in place: a nested container measured below works in scratch lists of its own.
    Item& item = items.emplace_back();
    item.id = child;
    item.margin = engine.resolve_edges(c.margin, percent_basis.width);
    const auto& m = c.margin;
    item.margin_auto_start = row ? m.left.is_auto() : m.top.is_auto();
    item.margin_auto_end = row ? m.right.is_auto() : m.bottom.is_auto();
    item.cross_margin_auto_start = row ? m.top.is_auto() : m.left.is_auto();
    item.cross_margin_auto_end = row ? m.bottom.is_auto() : m.right.is_auto();
    item.align = c.align_self.value_or(s.align_items);
    const Edges<float> cp = engine.resolve_edges(c.padding, percent_basis.width);
    const float c_pb_w = cp.left + cp.right + c.border.left + c.border.right;
    const float c_pb_h = cp.top + cp.bottom + c.border.top + c.border.bottom;
    item.pb_main = row ? c_pb_w : c_pb_h;
    const float pb_cross = row ? c_pb_h : c_pb_w;

    const Length& size_main_len = row ? c.width : c.height;
    const Length& size_cross_len = row ? c.height : c.width;
    const Opt main_basis = row ? percent_basis.width : percent_basis.height;
    const Opt cross_basis = row ? percent_basis.height : percent_basis.width;
    const Opt size_main = size_main_len.resolve(main_basis, rem);
    item.min_cross =
        std::max((row ? c.min_height : c.min_width).resolve(cross_basis, rem).value_or(0), pb_cross);
    item.max_cross = (row ? c.max_height : c.max_width).resolve(cross_basis, rem).value_or(infinity);
    if (auto cross = size_cross_len.resolve(cross_basis, rem)) {
        item.definite_cross = clamp_size(*cross, item.min_cross, item.max_cross);
    }
    // A stretched item in a single line of known cross size has that cross size already.
    Opt cross_for_basis = item.definite_cross;
    const bool cross_margins_auto = item.cross_margin_auto_start || item.cross_margin_auto_end;
    if (!cross_for_basis && item.align == Align::Stretch && !cross_margins_auto &&
        s.wrap == FlexWrap::NoWrap && inner_cross) {
        cross_for_basis = clamp_size(*inner_cross - item.margin_cross(row), item.min_cross, item.max_cross);
    }
    const Opt item_avail_cross = minus(avail_cross, item.margin_cross(row));
    const Length& min_main_len = row ? c.min_width : c.min_height;
    const Length& max_main_len = row ? c.max_width : c.max_height;
    item.max_main = max_main_len.resolve(main_basis, rem).value_or(infinity);
    if (auto basis = c.basis.resolve(main_basis, rem)) {
        item.base = *basis;
    } else if (size_main) {
        item.base = *size_main;
    } else {
        const Size content =
            engine.compute_node(child, make_axes(std::nullopt, cross_for_basis),
                                make_axes(std::nullopt, item_avail_cross), percent_basis, false);
        item.base = main_of(content);
    }
    item.base = std::max(item.base, item.pb_main);
    if (auto min = min_main_len.resolve(main_basis, rem)) {
        item.min_main = *min;
    } else {
        const Overflow overflow = row ? c.overflow_x : c.overflow_y;
        if (is_scroll_container(overflow) ||
            (engine.nodes_[child].children.empty() && !engine.nodes_[child].measure)) {
            item.min_main = 0;
        } else if (size_main && !c.basis.resolve(main_basis, rem) && item.base <= item.max_main) {
            item.min_deferred = true;
            item.min_cross_basis = cross_for_basis;
            item.min_cross_available = item_avail_cross;
            item.min_size = size_main;
        } else {
            const Opt min_room = row ? Opt(0.0f) : std::nullopt;
            const Size min_content =
                engine.compute_node(child, make_axes(std::nullopt, cross_for_basis),
                                    make_axes(min_room, item_avail_cross), percent_basis, false, true);
            float automatic = main_of(min_content);
            if (size_main) automatic = std::min(automatic, *size_main);
            item.min_main = std::min(automatic, item.max_main);
        }
    }
    item.min_main = std::max(item.min_main, item.pb_main);
    // A deferred minimum is at most the basis, which is at most the maximum.
    item.hypothetical = item.min_deferred ? item.base : clamp_size(item.base, item.min_main, item.max_main);
}

// Along a row the narrowest width is asked for; a height has no narrowest form (it is the height at
// the given width), so a column asks as for the basis and usually finds that answer already measured.
void LayoutEngine::FlexPass::measure_min(Item& item) {
    item.min_deferred = false;
    const Opt min_room = row ? Opt(0.0f) : std::nullopt;
    const Size min_content =
        engine.compute_node(item.id, make_axes(std::nullopt, item.min_cross_basis),
                            make_axes(min_room, item.min_cross_available), percent_basis, false, true);
    const float automatic = std::min(main_of(min_content), *item.min_size);
    item.min_main = std::max(std::min(automatic, item.max_main), item.pb_main);
}

void LayoutEngine::FlexPass::break_lines() {
    lines.clear();
    std::size_t start = 0;
    float used = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float outer = items[i].hypothetical + items[i].margin_main(row);
        if (s.wrap == FlexWrap::Wrap && avail_main && i > start &&
            used + main_gap + outer > *avail_main + 1e-3f) {
            lines.emplace_back(start, i);
            start = i;
            used = 0;
        }
        used += (i > start ? main_gap : 0) + outer;
    }
    if (start < items.size() || items.empty()) lines.emplace_back(start, items.size());
}

// The container's own main size.
void LayoutEngine::FlexPass::size_main() {
    if (inner_main) {
        main_size = *inner_main;
        return;
    }
    float widest_line = 0;
    for (auto [begin, end] : lines) {
        float sum = 0;
        for (std::size_t i = begin; i < end; ++i) sum += items[i].hypothetical + items[i].margin_main(row);
        if (end > begin) sum += main_gap * static_cast<float>(end - begin - 1);
        widest_line = std::max(widest_line, sum);
    }
    main_size = widest_line;
    if (row && avail_main) main_size = std::min(main_size, *avail_main);
    const float pb_main = row ? pb_w : pb_h;
    main_size = clamp_size(main_size + pb_main, row ? min_w : min_h, row ? max_w : max_h) - pb_main;
}

void LayoutEngine::FlexPass::resolve_flexible_lengths(std::size_t begin, std::size_t end) {
    const auto& nodes = engine.nodes_;
    float hypothetical_sum = 0;
    for (std::size_t i = begin; i < end; ++i)
        hypothetical_sum += items[i].hypothetical + items[i].margin_main(row);
    const float gaps = end > begin ? main_gap * static_cast<float>(end - begin - 1) : 0;
    const bool growing = hypothetical_sum + gaps < main_size;
    for (std::size_t i = begin; i < end; ++i) {
        Item& item = items[i];
        const LayoutStyle& c = nodes[item.id].style;
        const float factor = growing ? c.grow : c.shrink;
        item.frozen = factor == 0 || (growing && item.base > item.hypothetical) ||
                      (!growing && item.base < item.hypothetical);
        item.target = item.frozen ? item.hypothetical : item.base;
    }
    auto free_space = [&] {
        float used = gaps;
        for (std::size_t i = begin; i < end; ++i) {
            used += (items[i].frozen ? items[i].target : items[i].base) + items[i].margin_main(row);
        }
        return main_size - used;
    };
    const float initial_free = free_space();
    for (int round = 0; round < 64; ++round) {
        bool any_unfrozen = false;
        float factor_sum = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (items[i].frozen) continue;
            any_unfrozen = true;
            const LayoutStyle& c = nodes[items[i].id].style;
            factor_sum += growing ? c.grow : c.shrink;
        }
        if (!any_unfrozen) break;
        float free = free_space();
        if (factor_sum < 1) {
            const float scaled = initial_free * factor_sum;
            if (std::fabs(scaled) < std::fabs(free)) free = scaled;
        }
        if (growing) {
            for (std::size_t i = begin; i < end; ++i) {
                if (items[i].frozen) continue;
                const float grow = nodes[items[i].id].style.grow;
                items[i].target = items[i].base + (factor_sum > 0 ? free * grow / factor_sum : 0);
            }
        } else {
            float scaled_sum = 0;
            for (std::size_t i = begin; i < end; ++i) {
                if (items[i].frozen) continue;
                scaled_sum += nodes[items[i].id].style.shrink * (items[i].base - items[i].pb_main);
            }
            for (std::size_t i = begin; i < end; ++i) {
                if (items[i].frozen) continue;
                const float scaled = nodes[items[i].id].style.shrink * (items[i].base - items[i].pb_main);
                items[i].target = items[i].base + (scaled_sum > 0 ? free * scaled / scaled_sum : 0);
            }
        }
        float violation = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (items[i].frozen) continue;
            // Not below the basis, the target is not below a deferred minimum either.
            if (items[i].min_deferred && items[i].target < items[i].base) measure_min(items[i]);
            items[i].clamped = items[i].min_deferred
                                   ? std::min(items[i].target, items[i].max_main)
                                   : clamp_size(items[i].target, items[i].min_main, items[i].max_main);
            violation += items[i].clamped - items[i].target;
        }
        for (std::size_t i = begin; i < end; ++i) {
            if (items[i].frozen) continue;
            const float c = items[i].clamped;
            const bool freeze = std::fabs(violation) < 1e-4f || (violation > 0 && c > items[i].target) ||
                                (violation < 0 && c < items[i].target);
            items[i].target = c;
            if (freeze) items[i].frozen = true;
        }
    }
}

// Hypothetical cross sizes.
void LayoutEngine::FlexPass::size_items_cross() {
    for (Item& item : items) {
        if (item.definite_cross) {
            item.cross = *item.definite_cross;
            continue;
        }
        const bool stretch_known = item.align == Align::Stretch && s.wrap == FlexWrap::NoWrap &&
                                   inner_cross && !item.cross_margin_auto_start &&
                                   !item.cross_margin_auto_end;
        if (stretch_known) {
            item.cross = clamp_size(*inner_cross - item.margin_cross(row), item.min_cross, item.max_cross);
            continue;
        }
        const Size size = engine.compute_node(
            item.id, make_axes(item.target, std::nullopt),
            make_axes(item.target, minus(avail_cross, item.margin_cross(row))), percent_basis, false);
        item.cross = clamp_size(cross_of(size), item.min_cross, item.max_cross);
    }
}

// Each line's cross size, and the container's.
void LayoutEngine::FlexPass::size_lines_cross() {
    line_cross.assign(lines.size(), 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            line_cross[l] = std::max(line_cross[l], items[i].cross + items[i].margin_cross(row));
        }
    }
    if (lines.size() == 1 && s.wrap == FlexWrap::NoWrap && inner_cross) line_cross[0] = *inner_cross;

    if (inner_cross) {
        cross_size = *inner_cross;
        return;
    }
    cross_size = 0;
    for (float c : line_cross) cross_size += c;
    if (!lines.empty()) cross_size += cross_gap * static_cast<float>(lines.size() - 1);
    const float pb_cross = row ? pb_h : pb_w;
    cross_size = clamp_size(cross_size + pb_cross, row ? min_h : min_w, row ? max_h : max_w) - pb_cross;
    if (lines.size() == 1 && s.wrap == FlexWrap::NoWrap) line_cross[0] = cross_size;
}

// Lines in the cross axis.
void LayoutEngine::FlexPass::place_lines_cross() {
    line_offset.assign(lines.size(), 0);
    float used = 0;
    for (float c : line_cross) used += c;
    if (!lines.empty()) used += cross_gap * static_cast<float>(lines.size() - 1);
    float free = cross_size - used;
    float start = 0, between = 0;
    if (s.wrap == FlexWrap::Wrap) {
        switch (s.align_content) {
            case AlignContent::Stretch:
                if (free > 0) {
                    for (float& c : line_cross) c += free / static_cast<float>(line_cross.size());
                }
                break;
            case AlignContent::Start:
                break;
            case AlignContent::End:
                start = free;
                break;
            case AlignContent::Center:
                start = free / 2;
                break;
            case AlignContent::SpaceBetween:
                if (free > 0 && lines.size() > 1) between = free / static_cast<float>(lines.size() - 1);
                break;
            case AlignContent::SpaceAround:
                if (free > 0) {
                    between = free / static_cast<float>(lines.size());
                    start = between / 2;
                } else {
                    start = free / 2;
                }
                break;
        }
    }
    float offset = start;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        line_offset[l] = offset;
        offset += line_cross[l] + cross_gap + between;
    }
}

// Stretch, then place along both axes.
void LayoutEngine::FlexPass::place_line(std::size_t l) {
    const float main_start = row ? pb_left : pb_top;
    const float cross_start = row ? pb_top : pb_left;
    auto [begin, end] = lines[l];
    float used = 0;
    int auto_margins = 0;
    for (std::size_t i = begin; i < end; ++i) {
        used += items[i].target + items[i].margin_main(row);
        auto_margins += items[i].margin_auto_start + items[i].margin_auto_end;
    }
    const std::size_t count = end - begin;
    if (count > 1) used += main_gap * static_cast<float>(count - 1);
    const float free = main_size - used;
    float offset = 0, between = 0;
    float per_auto_margin = 0;
    if (auto_margins > 0) {
        per_auto_margin = std::max(0.0f, free) / static_cast<float>(auto_margins);
    } else {
        switch (s.justify) {
            case Justify::Start:
                break;
            case Justify::End:
                offset = free;
                break;
            case Justify::Center:
                offset = free / 2;
                break;
            case Justify::SpaceBetween:
                if (free > 0 && count > 1) between = free / static_cast<float>(count - 1);
                break;
            case Justify::SpaceAround:
                if (free > 0) {
                    between = free / static_cast<float>(count);
                    offset = between / 2;
                } else {
                    offset = free / 2;
                }
                break;
            case Justify::SpaceEvenly:
                if (free > 0) {
                    between = free / static_cast<float>(count + 1);
                    offset = between;
                } else {
                    offset = free / 2;
                }
                break;
        }
    }
    float cursor = main_start + offset;
    for (std::size_t i = begin; i < end; ++i) {
        Item& item = items[i];
        const float m_start = row ? item.margin.left : item.margin.top;
        const float m_end = row ? item.margin.right : item.margin.bottom;
        cursor += m_start + (item.margin_auto_start ? per_auto_margin : 0);
        item.main_position = cursor;
        cursor += item.target + m_end + (item.margin_auto_end ? per_auto_margin : 0) + main_gap + between;

        const float c_start = row ? item.margin.top : item.margin.left;
        const float outer_cross_margins = item.margin_cross(row);
        const bool has_auto_cross = item.cross_margin_auto_start || item.cross_margin_auto_end;
        if (item.align == Align::Stretch && !item.definite_cross && !has_auto_cross) {
            item.cross = clamp_size(line_cross[l] - outer_cross_margins, item.min_cross, item.max_cross);
        }
        const float cross_free = line_cross[l] - item.cross - outer_cross_margins;
        float cross_offset = 0;
        if (has_auto_cross) {
            const int n = item.cross_margin_auto_start + item.cross_margin_auto_end;
            if (item.cross_margin_auto_start)
                cross_offset = std::max(0.0f, cross_free) / static_cast<float>(n);
        } else {
            switch (item.align) {
                case Align::End:
                    cross_offset = cross_free;
                    break;
                case Align::Center:
                    cross_offset = cross_free / 2;
                    break;
                default:
                    break;
            }
        }
        item.cross_position = cross_start + line_offset[l] + c_start + cross_offset;
    }
}

// Lays out each child at its place and size, then the absolutely placed ones.
void LayoutEngine::FlexPass::place_children(Size size) {
    const float rem = engine.rem_;
    const Axes child_basis{size.width - pb_w, size.height - pb_h};
    Size reach{0, 0};
    for (Item& item : items) {
        const Size child_size = row ? Size{item.target, item.cross} : Size{item.cross, item.target};
        engine.compute_node(item.id, {child_size.width, child_size.height},
                            {child_size.width, child_size.height}, child_basis, true);
        Node& child = engine.nodes_[item.id];
        Point position = row ? Point{item.main_position, item.cross_position}
                             : Point{item.cross_position, item.main_position};
        // Relative offsets move the box without moving its neighbours.
        const auto& inset = child.style.inset;
        if (auto left = inset.left.resolve(child_basis.width, rem)) {
            position.x += *left;
        } else if (auto right = inset.right.resolve(child_basis.width, rem)) {
            position.x -= *right;
        }
        if (auto top = inset.top.resolve(child_basis.height, rem)) {
            position.y += *top;
        } else if (auto bottom = inset.bottom.resolve(child_basis.height, rem)) {
            position.y -= *bottom;
        }
        child.position = position;
        reach.width = std::max(reach.width, position.x + child_size.width + item.margin.right);
        reach.height = std::max(reach.height, position.y + child_size.height + item.margin.bottom);
    }
    for (LayoutId child : absolutes) engine.place_absolute(child, size, s.border, {pb_left, pb_top});
    engine.nodes_[id].content = {std::max(size.width, reach.width + pb_right),
                                 std::max(size.height, reach.height + pb_bottom)};
}

Size LayoutEngine::compute_flex(LayoutId id, Axes known, Axes available, Axes parent, bool perform) {
    if (flex_depth_ == flex_scratch_.size()) flex_scratch_.push_back(std::make_unique<FlexScratch>());
    FlexScratch& scratch = *flex_scratch_[flex_depth_++];
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{flex_depth_};
    FlexPass pass(*this, id, scratch, known, available, parent);
    pass.collect_items(perform);
    pass.break_lines();
    pass.size_main();
    for (auto [begin, end] : pass.lines) pass.resolve_flexible_lengths(begin, end);
    pass.size_items_cross();
    pass.size_lines_cross();
    pass.place_lines_cross();
    for (std::size_t l = 0; l < pass.lines.size(); ++l) pass.place_line(l);

    const float main_size = pass.main_size, cross_size = pass.cross_size;
    const bool row = pass.row;
    Size size{row ? main_size + pass.pb_w : cross_size + pass.pb_w,
              row ? cross_size + pass.pb_h : main_size + pass.pb_h};
    if (known.width) size.width = *known.width;
    if (known.height) size.height = *known.height;
    if (perform) pass.place_children(size);
    return size;
}

Size LayoutEngine::compute_grid(LayoutId id, Axes known, Axes available, Axes parent, bool perform) {
    const LayoutStyle s = nodes_[id].style;
    const Edges<float> padding = resolve_edges(s.padding, parent.width);
    const float pb_left = padding.left + s.border.left, pb_top = padding.top + s.border.top;
    const float pb_w = pb_left + padding.right + s.border.right;
    const float pb_h = pb_top + padding.bottom + s.border.bottom;
    const int columns = std::max(1, s.grid_columns);
    const Opt inner_w = known.width ? minus(known.width, pb_w) : std::nullopt;
    const float column_gap = s.column_gap.resolve(inner_w, rem_).value_or(0);
    const float row_gap = s.row_gap.resolve(minus(known.height, pb_h), rem_).value_or(0);
    const float gaps = column_gap * static_cast<float>(columns - 1);

    std::vector<LayoutId> items, absolutes;
    for (LayoutId child : nodes_[id].children) {
        const LayoutStyle& c = nodes_[child].style;
        if (c.display == Display::None) continue;
        (c.position == Position::Absolute ? absolutes : items).push_back(child);
    }

    float column_width;
    if (inner_w) {
        column_width = std::max(0.0f, (*inner_w - gaps) / static_cast<float>(columns));
    } else {
        // Content-sized: every column as wide as the widest item's widest content.
        column_width = 0;
        for (LayoutId child : items) {
            const Size size = compute_node(child, {}, {}, {}, false);
            const int span = std::clamp(nodes_[child].style.column_span, 1, columns);
            column_width = std::max(column_width, size.width / static_cast<float>(span));
        }
        if (available.width) {
            column_width = std::min(column_width, std::max(0.0f, (*available.width - pb_w - gaps) / columns));
        }
    }
    const float width = known.width ? *known.width : column_width * columns + gaps + pb_w;
    const Axes child_basis{width - pb_w, minus(known.height, pb_h)};

    struct Placed {
        LayoutId id;
        int row, column, span;
        Edges<float> margin;
        float width, height;
    };
    std::vector<Placed> placed;
    int row = 0, column = 0;
    for (LayoutId child : items) {
        const LayoutStyle& c = nodes_[child].style;
        const int span = std::clamp(c.column_span, 1, columns);
        if (column + span > columns) {
            ++row;
            column = 0;
        }
        Placed p{child, row, column, span, resolve_edges(c.margin, child_basis.width), 0, 0};
        const float area = column_width * span + column_gap * static_cast<float>(span - 1);
        p.width = c.width.resolve(child_basis.width, rem_).value_or(area - p.margin.left - p.margin.right);
        const Size size =
            compute_node(child, {p.width, std::nullopt}, {p.width, std::nullopt}, child_basis, false);
        p.height = size.height;
        placed.push_back(p);
        column += span;
        if (column >= columns) {
            ++row;
            column = 0;
        }
    }
    const int rows = placed.empty() ? 0 : placed.back().row + 1;
    std::vector<float> row_height(rows, 0);
    for (const Placed& p : placed)
        row_height[p.row] = std::max(row_height[p.row], p.height + p.margin.top + p.margin.bottom);
    float content_height = 0;
    for (float h : row_height) content_height += h;
    if (rows > 1) content_height += row_gap * static_cast<float>(rows - 1);
    const float min_h = s.min_height.resolve(parent.height, rem_).value_or(0);
    const float max_h = s.max_height.resolve(parent.height, rem_).value_or(infinity);
    const float height =
        known.height ? *known.height : clamp_size(content_height + pb_h, std::max(min_h, pb_h), max_h);
    const Size size{width, height};

    if (perform) {
        std::vector<float> row_top(rows, pb_top);
        for (int r = 1; r < rows; ++r) row_top[r] = row_top[r - 1] + row_height[r - 1] + row_gap;
        Size reach{};
        for (Placed& p : placed) {
            const LayoutStyle& c = nodes_[p.id].style;
            const Align align = c.align_self.value_or(s.align_items);
            float h = p.height;
            if (align == Align::Stretch && c.height.is_auto())
                h = row_height[p.row] - p.margin.top - p.margin.bottom;
            float y = row_top[p.row] + p.margin.top;
            const float free = row_height[p.row] - h - p.margin.top - p.margin.bottom;
            if (align == Align::Center) y += free / 2;
            if (align == Align::End) y += free;
            compute_node(p.id, {p.width, h}, {p.width, h}, child_basis, true);
            nodes_[p.id].position = {pb_left + (column_width + column_gap) * p.column + p.margin.left, y};
            reach.width = std::max(reach.width, nodes_[p.id].position.x + p.width);
            reach.height = std::max(reach.height, y + h + p.margin.bottom);
        }
        for (LayoutId child : absolutes) place_absolute(child, size, s.border, {pb_left, pb_top});
        nodes_[id].content = {std::max(size.width, reach.width),
                              std::max(size.height, reach.height + padding.bottom)};
    }
    return size;
}

void LayoutEngine::place_absolute(LayoutId id, Size container, Edges<float> border, Point content_start) {
    const LayoutStyle c = nodes_[id].style;
    const float cb_w = container.width - border.left - border.right;
    const float cb_h = container.height - border.top - border.bottom;
    const Axes basis{cb_w, cb_h};
    const Edges<float> margin = resolve_edges(c.margin, cb_w);
    const Opt left = c.inset.left.resolve(cb_w, rem_);
    const Opt right = c.inset.right.resolve(cb_w, rem_);
    const Opt top = c.inset.top.resolve(cb_h, rem_);
    const Opt bottom = c.inset.bottom.resolve(cb_h, rem_);
    const float min_w = c.min_width.resolve(cb_w, rem_).value_or(0);
    const float max_w = c.max_width.resolve(cb_w, rem_).value_or(infinity);
    const float min_h = c.min_height.resolve(cb_h, rem_).value_or(0);
    const float max_h = c.max_height.resolve(cb_h, rem_).value_or(infinity);

    Opt width = c.width.resolve(cb_w, rem_);
    if (!width && left && right) width = cb_w - *left - *right - margin.left - margin.right;
    Opt height = c.height.resolve(cb_h, rem_);
    if (!height && top && bottom) height = cb_h - *top - *bottom - margin.top - margin.bottom;
    if (width) width = clamp_size(*width, min_w, max_w);
    if (height) height = clamp_size(*height, min_h, max_h);
    const float room_w = cb_w - left.value_or(0) - right.value_or(0) - margin.left - margin.right;
    const float room_h = cb_h - top.value_or(0) - bottom.value_or(0) - margin.top - margin.bottom;
    const Size measured =
        compute_node(id, {width, height}, {std::max(0.0f, room_w), std::max(0.0f, room_h)}, basis, false);
    const Size size{clamp_size(measured.width, min_w, max_w), clamp_size(measured.height, min_h, max_h)};
    compute_node(id, {size.width, size.height}, {size.width, size.height}, basis, true);

    Point position;
    if (left) {
        position.x = border.left + *left + margin.left;
    } else if (right) {
        position.x = border.left + cb_w - *right - size.width - margin.right;
    } else {
        position.x = content_start.x + margin.left;
    }
    if (top) {
        position.y = border.top + *top + margin.top;
    } else if (bottom) {
        position.y = border.top + cb_h - *bottom - size.height - margin.bottom;
    } else {
        position.y = content_start.y + margin.top;
    }
    nodes_[id].position = position;
}

}  // namespace gui

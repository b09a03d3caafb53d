#include "gui/window.hpp"

#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/part_times.hpp"

#include "gui/interface_font.hpp"
#include "gui/key_bindings.hpp"

namespace gui {

namespace {
constexpr Duration double_click_interval = std::chrono::milliseconds(500);
constexpr float double_click_distance = 4;

// The focusable ancestors of the focused element, the nearest first, into `ancestors`; false when the
// focused element is not among the nodes drawn.
template <typename Nodes>
bool focus_ancestors_of(const Nodes& nodes, const std::vector<int>& path, std::optional<FocusId> focused,
                        std::vector<FocusId>& ancestors) {
    ancestors.clear();
    if (!focused || path.empty() || nodes[static_cast<std::size_t>(path.back())].focus != focused)
        return false;
    for (auto it = std::next(path.rbegin()); it != path.rend(); ++it)
        if (const auto& id = nodes[static_cast<std::size_t>(*it)].focus) ancestors.push_back(*id);
    return true;
}

}  // namespace

// What a kept subtree read of the pointer while prepainting or painting, with what it read.
struct Window::KeptReads {
    std::vector<std::pair<HitboxId, bool>> hovered;
    std::vector<std::pair<std::string, bool>> groups;
    std::optional<Point> mouse;
    bool read_pressed = false;
    std::optional<MouseButton> pressed;
    // It asked what holds the focus, which depends on how much of the frame is painted yet.
    bool unstable = false;
    friend bool operator==(const KeptReads&, const KeptReads&) = default;

    // The pointer reads the same now. Read again through the window, so that a subtree being drawn
    // around the one replayed reads it too.
    bool still_hold(const Window& window) const {
        for (const auto& [id, was] : hovered)
            if (window.is_hovered(id) != was) return false;
        for (const auto& [name, was] : groups)
            if (window.group_hovered(name) != was) return false;
        if (mouse && window.mouse_position() != *mouse) return false;
        return !read_pressed || window.pressed_button() == pressed;
    }
};

// What a kept subtree read and registered when it was last painted.
struct Window::KeptPaint {
    std::uint64_t frame = 0;  // the frame it was painted in, counted from 1
    bool replayable = true;
    // What it was painted within.
    Bounds bounds, mask;
    std::size_t first_hitbox = 0;
    std::vector<Hitbox> hitboxes;
    std::type_index drag = typeid(void);
    // What its prepainting read this frame, and in the frame it was painted; what its painting read.
    KeptReads prepaint_now, prepaint_then, reads;
    std::vector<std::pair<ElementIdHash, std::type_index>> states;
    // What it registered: ranges of this frame's lists, and the calls whose effect depends on others'.
    std::size_t first_primitive = 0, end_primitive = 0;
    std::size_t first_mouse = 0, end_mouse = 0, first_drop = 0, end_drop = 0;
    int first_node = 0, end_node = 0;
    std::size_t first_tab = 0, end_tab = 0;
    int first_frame_node = 0, end_frame_node = 0;
    std::optional<int> tab_ring;
    std::vector<std::pair<FocusHandle, std::shared_ptr<InputHandler>>> inputs;
    std::vector<std::pair<CursorStyle, HitboxId>> cursors;
    // Its items and the clips open around it in the damage pass of that frame; items_frame 0: none.
    std::uint64_t items_frame = 0;
    std::size_t first_item = 0, end_item = 0;
    std::uint64_t clip = 0;
    PixelRect area;
};

// What a kept subtree put in and did when it was last prepainted.
struct Window::KeptPrepaint {
    std::uint64_t frame = 0;  // the frame it was prepainted in, counted from 1
    bool replayable = true;
    // What it was prepainted within: its bounds, the clip and hitbox around it, the hitboxes before it.
    Bounds bounds, mask;
    HitboxId parent = 0;
    std::size_t first_hitbox = 0;
    std::vector<Hitbox> hitboxes;
    std::vector<std::pair<std::uint64_t, HitboxId>> tooltip_claims;
    std::vector<std::pair<ElementIdHash, std::type_index>> states;
    struct Effect {
        std::function<void(Window&, App&)> run;
        std::optional<ScrollArea> area;  // the scrolling box it ran in
    };
    std::vector<Effect> effects;
    KeptReads reads;
    // The kept subtrees inside it: replaying it stands for their prepaint too.
    std::vector<KeptTrace*> nested;
};

bool FocusHandle::is_focused(const Window& window) const {
    return valid() && window.focused() == id();
}
bool FocusHandle::contains_focused(const Window& window) const {
    return valid() && window.contains_focused(id());
}
void FocusHandle::focus(Window& window) const {
    window.focus(*this);
}

Window::Window(App& app, WindowId id, WindowOptions options)
    : app_(app),
      id_(id),
      size_(options.size),
      rem_size_(options.rem_size),
      title_(std::move(options.title)),
      minimum_size_(options.minimum_size) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size_.width)),
                                          static_cast<int>(std::ceil(size_.height)));
}

Window::~Window() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Window::resize(Size size) {
    size_ = size;
    renew_surface();
}

void Window::renew_surface() {
    if (surface_) cairo_surface_destroy(surface_);
    const int width = static_cast<int>(std::ceil(size_.width)),
              height = static_cast<int>(std::ceil(size_.height));
    surface_ = backend_ ? backend_->create_frame(width, height) : nullptr;
    if (!surface_) surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    damage_.forget();
    refresh();
}

void Window::set_title(std::string title) {
    // Views set it at every frame; the window system hears only a change, each a round trip to it.
    if (title == title_) return;
    title_ = std::move(title);
    if (backend_) backend_->set_title(title_);
}

void Window::set_backend(WindowBackend* backend) {
    backend_ = backend;
    if (backend_) backend_->set_title(title_);
    if (backend_) renew_surface();
}

void Window::set_fullscreen(bool on) {
    fullscreen_ = on;
    if (backend_) backend_->set_fullscreen(on);
    refresh();
}

void Window::set_minimum_size(Size size) {
    minimum_size_ = size;
    if (backend_) backend_->set_minimum_size(size);
}

void Window::minimize() {
    if (backend_) backend_->minimize();
}

void Window::zoom() {
    if (backend_) backend_->toggle_zoom();
}

void Window::start_window_move(std::optional<Point> grab) {
    if (backend_) backend_->start_move(grab);
}

void Window::activate() {
    set_active(true);
    if (backend_) backend_->activate();
}

void Window::set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    refresh();
    app_.defer([id = id_](App& app) { app.notify_window_activation(id); });
}

void Window::set_scale_factor(float scale) {
    if (!(scale > 0) || scale == scale_factor_) return;
    scale_factor_ = scale;
    refresh();
}

void Window::set_dark_appearance(bool dark) {
    if (dark_appearance_ == dark) return;
    dark_appearance_ = dark;
    refresh();
    app_.defer([id = id_](App& app) { app.notify_window_appearance(id); });
}

bool Window::request_close(App& app) {
    if (should_close_) {
        auto check = should_close_;
        if (!check(*this, app)) return false;
    }
    // Destroys this window.
    app.close_window(id_);
    return true;
}

void Window::begin_frame() {
    engine_.clear();
    layout_ = &engine_;
    detached_.clear();
    rendered_views_.clear();
    frame_heard_ = std::exchange(heard_, {});
    global_id_.clear();
    global_hash_ = element_id_hash("");
    global_id_levels_.clear();
    TextStyle root;
    root.families = interface_font_families();
    text_styles_.assign(1, std::move(root));
    masks_.assign(1, Bounds{{0, 0}, size_});
    hitboxes_.clear();
    hitbox_parents_.clear();
    groups_.clear();
    group_hitboxes_.clear();
    release_spent_frame();
    std::swap(mouse_listeners_, spent_.mouse_listeners);
    std::swap(file_drop_listeners_, spent_.file_drop_listeners);
    input_focus_.reset();
    input_handler_.reset();
    std::swap(dispatch_nodes_, spent_.dispatch_nodes);
    dispatch_stack_.clear();
    std::swap(tab_stops_, previous_tab_stops_);
    tab_stops_.clear();
    tab_ring_ = -1;
    deferred_.clear();
    tooltip_claimed_ = false;
    std::swap(previous_scene_, scene_);
    std::swap(record_, previous_record_);
    record_.nodes.clear();
    frame_nodes_.clear();
    cursor_ = CursorStyle::Arrow;
    scene_spans_.clear();
    span_paints_.clear();
    painting_.clear();
    reading_.clear();
    prepainting_.clear();
}

void Window::draw(App& app) {
    const base::PartTimer timer(base::TimedPart::frame);
    dirty_ = false;
    animating_ = false;
    begin_frame();
    app.begin_update();
    AnyElement root = root_ ? root_.into_element() : empty();
    // The tooltip and the dragged view are laid out on their own, above everything.
    AnyElement tooltip = tooltip_ && tooltip_->build ? tooltip_->build(*this, app) : nullptr;
    AnyElement dragged = drag_ && drag_->view ? drag_->view(*this, app) : nullptr;
    push_dispatch_node(std::nullopt, "");
    std::optional<base::PartTimer> part(std::in_place, base::TimedPart::frame_layout);
    requesting_layout_ = true;
    const LayoutId root_layout = root->request_layout(*this, app);
    const LayoutId tooltip_layout = tooltip ? tooltip->request_layout(*this, app) : 0;
    const LayoutId drag_layout = dragged ? dragged->request_layout(*this, app) : 0;
    requesting_layout_ = false;
    engine_.compute(root_layout, size_, rem_size_);
    // Detached boxes size to their content within the window.
    auto fit = [&](LayoutId id) { engine_.compute_fit(id, size_, rem_size_); };
    // A kept subtree's detached boxes are in its own engine.
    for (const auto& [engine, id] : detached_) engine->compute_fit(id, size_, rem_size_);
    if (tooltip) fit(tooltip_layout);
    if (dragged) fit(drag_layout);

    part.emplace(base::TimedPart::prepaint);
    root->prepaint({{0, 0}, size_}, *this, app);
    if (tooltip) {
        Bounds b = engine_.bounds(tooltip_layout);
        Point at = tooltip_->position + Point{0, 20};
        at.x = std::clamp(at.x, 0.0f, std::max(0.0f, size_.width - b.size.width));
        if (at.y + b.size.height > size_.height) at.y = tooltip_->position.y - b.size.height - 4;
        b.origin = at;
        tooltip_->bounds = b;
        deferred_.push_back({tooltip.get(), b, 1 << 20, deferred_.size(), &engine_});
    }
    if (dragged) {
        Bounds b = engine_.bounds(drag_layout);
        b.origin = drag_->position - drag_->cursor_offset;
        deferred_.push_back({dragged.get(), b, 1 << 21, deferred_.size(), &engine_});
    }
    // Deferred layers prepaint after the tree (and may defer further), then paint by priority.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        const Deferred d = deferred_[i];
        // The dragged view takes no hits: the drop targets under the pointer stay hovered.
        const bool passes_hits = dragged && d.element == dragged.get();
        if (passes_hits) push_hit_mask({});
        // A layer deferred from a kept subtree reads its boxes where that subtree keeps them.
        layout_ = d.engine;
        d.element->prepaint(d.bounds, *this, app);
        layout_ = &engine_;
        if (passes_hits) pop_hit_mask();
    }
    update_hover();
    if (tooltip && !tooltip_still_wanted()) {
        std::erase_if(deferred_, [&](const Deferred& d) { return d.element == tooltip.get(); });
        hide_tooltip();
    }
    std::vector<Deferred> layers = deferred_;
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Deferred& a, const Deferred& b) { return a.priority < b.priority; });
    part.emplace(base::TimedPart::paint);
    root->paint(*this, app);
    first_layer_node_ = dispatch_nodes_.size();
    for (const Deferred& d : layers) {
        frame_nodes_.clear();
        layout_ = d.engine;
        d.element->paint(*this, app);
        layout_ = &engine_;
    }
    pop_dispatch_node();
    keep_focus_on_drawn();
    part.emplace(base::TimedPart::damage);
    draw_damage();
    part.reset();
    // Swapped rather than moved, so this frame's map keeps the buckets it grew last time.
    std::swap(state_previous_, state_current_);
    std::swap(state_current_, spent_.states);
    ++frames_;
    app.end_update();
    auto callbacks = std::move(next_frame_);
    next_frame_.clear();
    for (auto& callback : callbacks) callback(*this, app);
    if (animating_) dirty_ = true;
    spent_.elements.push_back(std::move(root));
    if (tooltip) spent_.elements.push_back(std::move(tooltip));
    if (dragged) spent_.elements.push_back(std::move(dragged));
}

void Window::release_spent_frame() {
    spent_.elements.clear();
    spent_.mouse_listeners.clear();
    spent_.file_drop_listeners.clear();
    spent_.dispatch_nodes.clear();
    previous_scene_.clear();
    spent_.states.clear();
}

void Window::draw_damage() {
    const PixelRect frame{0, 0, cairo_image_surface_get_width(surface_),
                          cairo_image_surface_get_height(surface_)};
    cairo_font_options_t* options = create_frame_font_options();
    // Spans end inner first; the damage pass takes them in order of their start, outer first.
    std::vector<std::size_t> order(scene_spans_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        const SceneSpan &x = scene_spans_[a], &y = scene_spans_[b];
        return x.first != y.first ? x.first < y.first : x.end > y.end;
    });
    std::vector<SceneSpan> spans;
    spans.reserve(order.size());
    for (std::size_t i : order) spans.push_back(scene_spans_[i]);
    auto items = scene_items(scene_, frame, mask_cache_.glyphs(), options, spans, damage_.items(),
                             damage_.take_spent());
    cairo_font_options_destroy(options);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const SceneSpan& span = spans[k];
        KeptPaint& paint = *span_paints_[order[k]];
        paint.items_frame = span.found ? frames_ + 1 : 0;
        paint.first_item = span.first_item;
        paint.end_item = span.end_item;
        paint.clip = span.clip;
        paint.area = span.area;
    }
    if (clear_color != drawn_clear_color_) damage_.forget();
    drawn_clear_color_ = clear_color;
    const std::vector<PixelRect> rects = damage_.next(std::move(items), frame, scale_factor_);
    rasterize_region(scene_, damage_.items(), rects, surface_, clear_color, &mask_cache_);
    for (const PixelRect& r : rects) base::count_part(base::Counted::pixels_damaged, r.area());
    drawn_rects_.insert(drawn_rects_.end(), rects.begin(), rects.end());
    // Frames no backend shows (a headless window's) must not pile up rectangles.
    if (drawn_rects_.size() > 32) {
        PixelRect all;
        for (const PixelRect& r : drawn_rects_) all = unite(all, r);
        drawn_rects_.assign(1, all);
    }
}

void Window::mark_view_rendered(EntityId id) {
    rendered_views_.insert(id);
    if (requesting_layout_)
        for (KeptTrace* trace : kept_) trace->views.push_back(id);
}

void Window::view_notified(EntityId id) {
    heard_.notified.insert(id);
    refresh();
}

Window::KeptContext Window::kept_context() const {
    return {rem_size_, scale_factor_,  dark_appearance_,       active_,
            focused_,  focus_visible_, app_.globals_changed(), text_styles_.back()};
}

bool Window::kept_still_valid(const KeptTrace& trace) const {
    if (trace.changing || trace.frame == 0 || trace.frame != frames_) return false;
    if (trace.hears_pointer &&
        (frame_heard_.pointer ||
         std::ranges::any_of(frame_heard_.pointer_at, [&](Point p) { return trace.reach.contains(p); })))
        return false;
    if (std::ranges::any_of(trace.views, [&](EntityId id) { return frame_heard_.notified.contains(id); }))
        return false;
    return std::ranges::none_of(frame_heard_.nodes,
                                [&](int node) { return node >= trace.first_node && node < trace.end_node; });
}

void Window::keep_subtree(const KeptTrace& trace) {
    for (const auto& key : trace.states) carry_state(key);
    for (EntityId id : trace.views) rendered_views_.insert(id);
    // A kept subtree inside one that renders anew: the outer one relies on all it relied on.
    for (KeptTrace* outer : kept_) {
        outer->states.insert(outer->states.end(), trace.states.begin(), trace.states.end());
        outer->views.insert(outer->views.end(), trace.views.begin(), trace.views.end());
    }
}

void Window::begin_kept(KeptTrace& trace) {
    kept_.push_back(&trace);
}

void Window::end_kept() {
    kept_.pop_back();
}

void Window::begin_kept_prepaint(Bounds bounds) {
    KeptTrace& trace = *kept_.back();
    trace.bounds = bounds;
    trace.first_hitbox = hitboxes_.size();
    if (!trace.paint) trace.paint = std::make_shared<KeptPaint>();
    trace.paint->prepaint_now = {};
    reading_.push_back(&trace.paint->prepaint_now);
    for (KeptPrepaint* outer : prepainting_) outer->nested.push_back(&trace);
    if (!trace.prepaint) trace.prepaint = std::make_shared<KeptPrepaint>();
    KeptPrepaint& record = *trace.prepaint;
    record = {};
    record.bounds = bounds;
    record.mask = masks_.back();
    record.parent = hitbox_parents_.empty() ? 0 : hitbox_parents_.back();
    record.first_hitbox = hitboxes_.size();
    prepainting_.push_back(&record);
}

void Window::end_kept_prepaint() {
    KeptTrace& trace = *kept_.back();
    trace.end_hitbox = hitboxes_.size();
    reading_.pop_back();
    prepainting_.pop_back();
    KeptPrepaint& record = *trace.prepaint;
    record.hitboxes.assign(hitboxes_.begin() + static_cast<std::ptrdiff_t>(record.first_hitbox),
                           hitboxes_.end());
    record.reads = trace.paint->prepaint_now;
    record.frame = frames_ + 1;
}

bool Window::replay_kept_prepaint(Bounds bounds) {
    KeptTrace& trace = *kept_.back();
    if (!trace.prepaint || !trace.paint) return false;
    KeptPrepaint& record = *trace.prepaint;
    if (!record.replayable || record.frame != frames_ || record.reads.unstable ||
        !(record.bounds == bounds) || !(record.mask == masks_.back()) ||
        record.parent != (hitbox_parents_.empty() ? 0 : hitbox_parents_.back()) ||
        record.first_hitbox != hitboxes_.size())
        return false;
    if (!record.reads.still_hold(*this)) return false;

    trace.bounds = bounds;
    trace.first_hitbox = hitboxes_.size();
    trace.paint->prepaint_now = record.reads;
    hitboxes_.insert(hitboxes_.end(), record.hitboxes.begin(), record.hitboxes.end());
    trace.end_hitbox = hitboxes_.size();
    for (const auto& key : record.states) {
        note_prepaint_state(key);
        carry_state(key);
    }
    for (const auto& [source, hitbox] : record.tooltip_claims) claim_tooltip(source, hitbox);
    // The kept subtrees inside it were prepainted as they were, and read what this one read.
    for (KeptTrace* inner : record.nested) {
        inner->paint->prepaint_now = inner->prepaint->reads;
        inner->prepaint->frame = frames_ + 1;
    }
    for (KeptPrepaint* outer : prepainting_) {
        outer->nested.push_back(&trace);
        outer->nested.insert(outer->nested.end(), record.nested.begin(), record.nested.end());
    }
    for (const KeptPrepaint::Effect& effect : record.effects) {
        if (effect.area) push_scroll_area(*effect.area);
        if (!prepainting_.empty()) record_prepaint_effect(effect.run);
        effect.run(*this, app_);
        if (effect.area) pop_scroll_area();
    }
    record.frame = frames_ + 1;
    return true;
}

void Window::record_prepaint_effect(std::function<void(Window&, App&)> effect) {
    const std::optional<ScrollArea> area =
        scroll_areas_.empty() ? std::nullopt : std::optional(scroll_areas_.back());
    for (KeptPrepaint* record : prepainting_) record->effects.push_back({effect, area});
}

void Window::prepaint_not_replayable() {
    for (KeptPrepaint* record : prepainting_) record->replayable = false;
}

void Window::note_prepaint_state(const std::pair<ElementIdHash, std::type_index>& key) {
    for (KeptPrepaint* record : prepainting_) record->states.push_back(key);
}

void Window::carry_state(const std::pair<ElementIdHash, std::type_index>& key) {
    if (state_current_.contains(key)) return;
    if (auto node = state_previous_.extract(key); !node.empty()) state_current_.insert(std::move(node));
}

void Window::begin_kept_paint() {
    KeptTrace& trace = *kept_.back();
    KeptPaint& paint = *trace.paint;
    KeptReads prepainted = std::move(paint.prepaint_now);
    paint = {};
    paint.prepaint_then = std::move(prepainted);
    paint.bounds = trace.bounds;
    paint.mask = masks_.back();
    paint.first_hitbox = trace.first_hitbox;
    paint.hitboxes.assign(hitboxes_.begin() + static_cast<std::ptrdiff_t>(trace.first_hitbox),
                          hitboxes_.begin() + static_cast<std::ptrdiff_t>(trace.end_hitbox));
    paint.drag = drag_ ? drag_->type : std::type_index(typeid(void));
    paint.first_primitive = scene_.primitives.size();
    paint.first_mouse = mouse_listeners_.size();
    paint.first_drop = file_drop_listeners_.size();
    paint.first_node = static_cast<int>(dispatch_nodes_.size());
    paint.first_tab = tab_stops_.size();
    paint.first_frame_node = static_cast<int>(record_.nodes.size());
    trace.first_node = paint.first_node;
    painting_.push_back(&paint);
    reading_.push_back(&paint.reads);
}

void Window::end_kept_paint() {
    KeptTrace& trace = *kept_.back();
    KeptPaint& paint = *trace.paint;
    painting_.pop_back();
    reading_.pop_back();
    paint.end_primitive = scene_.primitives.size();
    paint.end_mouse = mouse_listeners_.size();
    paint.end_drop = file_drop_listeners_.size();
    paint.end_node = static_cast<int>(dispatch_nodes_.size());
    paint.end_tab = tab_stops_.size();
    paint.end_frame_node = static_cast<int>(record_.nodes.size());
    paint.frame = frames_ + 1;
    trace.hears_pointer = paint.end_mouse != paint.first_mouse || paint.end_drop != paint.first_drop;
    trace.reach = trace.bounds;
    for (const Hitbox& hitbox : paint.hitboxes) trace.reach = trace.reach.unite(hitbox.bounds);
    trace.end_node = paint.end_node;
    trace.frame = frames_ + 1;
    SceneSpan span;
    span.first = paint.first_primitive;
    span.end = paint.end_primitive;
    scene_spans_.push_back(span);
    span_paints_.push_back(trace.paint);
}

bool Window::replay_kept_paint() {
    KeptTrace& trace = *kept_.back();
    if (!trace.paint) return false;
    KeptPaint& paint = *trace.paint;
    if (!paint.replayable || paint.frame != frames_ || paint.reads.unstable ||
        !(paint.prepaint_now == paint.prepaint_then) || !(paint.bounds == trace.bounds) ||
        !(paint.mask == masks_.back()) || paint.first_hitbox != trace.first_hitbox ||
        paint.hitboxes.size() != trace.end_hitbox - trace.first_hitbox)
        return false;
    for (std::size_t i = 0; i < paint.hitboxes.size(); ++i) {
        const Hitbox& was = paint.hitboxes[i];
        const Hitbox& is = hitboxes_[paint.first_hitbox + i];
        if (!(was.bounds == is.bounds) || was.opaque != is.opaque || was.parent != is.parent) return false;
    }
    if (paint.drag != (drag_ ? drag_->type : std::type_index(typeid(void)))) return false;
    if (!paint.reads.still_hold(*this)) return false;
    // The last frame's lists hold what it registered then; they are let go after this frame.
    const auto shift = [](auto at, auto from, auto to) { return at - from + to; };
    const std::size_t first_primitive = scene_.primitives.size();
    auto& primitives = previous_scene_.primitives;
    scene_.primitives.insert(
        scene_.primitives.end(),
        std::make_move_iterator(primitives.begin() + static_cast<std::ptrdiff_t>(paint.first_primitive)),
        std::make_move_iterator(primitives.begin() + static_cast<std::ptrdiff_t>(paint.end_primitive)));
    const std::size_t first_mouse = mouse_listeners_.size();
    for (std::size_t i = paint.first_mouse; i < paint.end_mouse; ++i)
        mouse_listeners_.push_back(std::move(spent_.mouse_listeners[i]));
    const std::size_t first_drop = file_drop_listeners_.size();
    for (std::size_t i = paint.first_drop; i < paint.end_drop; ++i)
        file_drop_listeners_.push_back(std::move(spent_.file_drop_listeners[i]));
    const int first_node = static_cast<int>(dispatch_nodes_.size());
    const int around = dispatch_stack_.empty() ? -1 : dispatch_stack_.back();
    const auto node_now = [&](int node) {
        return node >= paint.first_node ? shift(node, paint.first_node, first_node) : around;
    };
    for (int i = paint.first_node; i < paint.end_node; ++i) {
        DispatchNode node = std::move(spent_.dispatch_nodes[static_cast<std::size_t>(i)]);
        node.parent = node_now(node.parent);
        dispatch_nodes_.push_back(std::move(node));
    }
    const std::size_t first_tab = tab_stops_.size();
    for (std::size_t i = paint.first_tab; i < paint.end_tab; ++i) {
        TabStop stop = previous_tab_stops_[i];
        stop.node = node_now(stop.node);
        tab_stops_.push_back(std::move(stop));
    }
    const std::optional<int> tab_ring =
        paint.tab_ring ? std::optional(node_now(*paint.tab_ring)) : std::nullopt;
    if (tab_ring) set_tab_ring(*tab_ring);
    const int first_frame_node = static_cast<int>(record_.nodes.size());
    const int frame_parent = current_frame_node();
    for (int i = paint.first_frame_node; i < paint.end_frame_node; ++i) {
        FrameNode node = std::move(previous_record_.nodes[static_cast<std::size_t>(i)]);
        node.parent = node.parent >= paint.first_frame_node
                          ? shift(node.parent, paint.first_frame_node, first_frame_node)
                          : frame_parent;
        record_.nodes.push_back(std::move(node));
    }
    for (const auto& [focus, handler] : paint.inputs) handle_input(focus, handler);
    for (const auto& [style, over] : paint.cursors) set_cursor_style(style, over);
    for (const auto& key : paint.states) {
        note_paint_state(key);
        carry_state(key);
    }

    std::optional<SceneSpan::Before> before;
    if (paint.items_frame == frames_)
        before = SceneSpan::Before{paint.first_primitive, paint.first_item, paint.end_item, paint.clip,
                                   paint.area};
    paint.first_primitive = first_primitive;
    paint.end_primitive = scene_.primitives.size();
    paint.first_mouse = first_mouse;
    paint.end_mouse = mouse_listeners_.size();
    paint.first_drop = first_drop;
    paint.end_drop = file_drop_listeners_.size();
    paint.first_node = first_node;
    paint.end_node = static_cast<int>(dispatch_nodes_.size());
    paint.first_tab = first_tab;
    paint.end_tab = tab_stops_.size();
    paint.tab_ring = tab_ring;
    paint.first_frame_node = first_frame_node;
    paint.end_frame_node = static_cast<int>(record_.nodes.size());
    paint.frame = frames_ + 1;
    trace.first_node = paint.first_node;
    trace.end_node = paint.end_node;
    trace.frame = frames_ + 1;
    SceneSpan span;
    span.first = paint.first_primitive;
    span.end = paint.end_primitive;
    span.before = before;
    scene_spans_.push_back(span);
    span_paints_.push_back(trace.paint);
    return true;
}

void Window::note_paint_state(const std::pair<ElementIdHash, std::type_index>& key) {
    for (KeptPaint* paint : painting_) paint->states.push_back(key);
}

void Window::note_listener_node(int node) {
    for (KeptPaint* paint : painting_)
        if (node < paint->first_node) paint->replayable = false;
}

void Window::set_tab_ring(int node) {
    tab_ring_ = node;
    for (KeptPaint* paint : painting_)
        if (node >= paint->first_node)
            paint->tab_ring = node;
        else
            paint->replayable = false;
}

void Window::hear_focus_path() {
    const auto path = focus_path();
    heard_.nodes.insert(heard_.nodes.end(), path.begin(), path.end());
}

void Window::push_element_id(const ElementId& id) {
    global_id_levels_.push_back({global_id_.size(), global_hash_});
    global_hash_ = child_id_hash(global_hash_, !global_id_.empty(), id.name());
    if (!global_id_.empty()) global_id_ += "/";
    global_id_ += id.name();
}

void Window::pop_element_id() {
    global_id_.resize(global_id_levels_.back().length);
    global_hash_ = global_id_levels_.back().hash;
    global_id_levels_.pop_back();
}

void Window::push_text_style(const TextStyleRefinement& refinement) {
    text_styles_.push_back(refinement.apply_to(text_styles_.back(), rem_size_));
}

void Window::push_content_mask(Bounds bounds, Corners<float> radii) {
    masks_.push_back(masks_.back().intersect(bounds));
    scene_.primitives.push_back(PushClip{bounds, radii});
}

void Window::pop_content_mask() {
    masks_.pop_back();
    scene_.primitives.push_back(PopClip{});
}

void Window::push_opacity(float opacity) {
    scene_.primitives.push_back(PushOpacity{opacity});
}
void Window::pop_opacity() {
    scene_.primitives.push_back(PopOpacity{});
}

namespace {

// How far an offset moves along one axis so that [start, end) is in [view_start, view_end), its start
// first.
float reveal_by(float start, float end, float view_start, float view_end) {
    if (start < view_start) return view_start - start;
    if (end > view_end) return -std::min(end - view_end, start - view_start);
    return 0;
}

}  // namespace

void Window::scroll_into_view(Bounds bounds) {
    if (scroll_areas_.empty()) return;
    const ScrollArea& area = scroll_areas_.back();
    const Point before = *area.offset;
    if (area.x) {
        const float by = reveal_by(bounds.left(), bounds.right(), area.bounds.left(), area.bounds.right());
        area.offset->x =
            std::clamp(before.x + by, -std::max(0.0f, area.content.width - area.bounds.size.width), 0.0f);
    }
    if (area.y) {
        const float by = reveal_by(bounds.top(), bounds.bottom(), area.bounds.top(), area.bounds.bottom());
        area.offset->y =
            std::clamp(before.y + by, -std::max(0.0f, area.content.height - area.bounds.size.height), 0.0f);
    }
    if (*area.offset != before) refresh();
}

HitboxId Window::insert_hitbox(Bounds bounds, bool opaque) {
    hitboxes_.push_back(
        {bounds.intersect(content_mask()), opaque, hitbox_parents_.empty() ? 0 : hitbox_parents_.back()});
    return static_cast<HitboxId>(hitboxes_.size());
}

void Window::update_hover() {
    std::set<HitboxId> hovered;
    for (std::size_t i = hitboxes_.size(); i-- > 0;) {
        if (!hitboxes_[i].bounds.contains(mouse_)) continue;
        hovered.insert(static_cast<HitboxId>(i + 1));
        if (hitboxes_[i].opaque) break;
    }
    std::set<HitboxId> wheel = hovered;
    for (const HitboxId id : hovered) {
        for (HitboxId up = hitboxes_[id - 1].parent; up != 0; up = hitboxes_[up - 1].parent)
            if (hitboxes_[up - 1].bounds.contains(mouse_)) wheel.insert(up);
    }
    hovered_ = std::move(hovered);
    wheel_targets_ = std::move(wheel);
}

void Window::set_cursor_style(CursorStyle style, HitboxId over) {
    for (KeptPaint* paint : painting_) paint->cursors.emplace_back(style, over);
    if (is_hovered(over)) cursor_ = style;
}

bool Window::is_hovered(HitboxId id) const {
    const bool hovered = hovered_.contains(id);
    for (KeptReads* reads : reading_) reads->hovered.emplace_back(id, hovered);
    return hovered;
}

Point Window::mouse_position() const {
    for (KeptReads* reads : reading_) reads->mouse = mouse_;
    return mouse_;
}

std::optional<MouseButton> Window::pressed_button() const {
    for (KeptReads* reads : reading_) {
        reads->read_pressed = true;
        reads->pressed = pressed_button_;
    }
    return pressed_button_;
}

bool Window::group_hovered(const std::string& name) const {
    auto it = groups_.find(name);
    const bool hovered = it != groups_.end() && !it->second.empty() && hovered_.contains(it->second.back());
    for (KeptReads* reads : reading_) reads->groups.emplace_back(name, hovered);
    return hovered;
}

void Window::push_dispatch_node(std::optional<FocusId> focus, std::string key_context) {
    DispatchNode node;
    node.parent = dispatch_stack_.empty() ? -1 : dispatch_stack_.back();
    node.focus = focus;
    node.key_context = std::move(key_context);
    dispatch_nodes_.push_back(std::move(node));
    dispatch_stack_.push_back(static_cast<int>(dispatch_nodes_.size() - 1));
}

void Window::pop_dispatch_node() {
    dispatch_stack_.pop_back();
}

void Window::on_key_event(KeyListener listener) {
    if (dispatch_stack_.empty()) return;
    note_listener_node(dispatch_stack_.back());
    dispatch_nodes_[static_cast<std::size_t>(dispatch_stack_.back())].key_listeners.push_back(
        std::move(listener));
}

void Window::focus(const FocusHandle& handle, bool from_keyboard) {
    if (!handle.valid()) return;
    if (focused_ != handle.id() || focus_visible_ != from_keyboard) refresh();
    const bool moved = focused_ != handle.id();
    if (moved) focus_before_ = focused_;
    focused_ = handle.id();
    // Clicked, the element is in the last frame; it may be gone from the next one already.
    if (moved) focus_drawn_ = focus_ancestors_of(dispatch_nodes_, focus_path(), focused_, focus_ancestors_);
    focus_visible_ = from_keyboard;
}

void Window::blur() {
    if (focused_) refresh();
    focused_.reset();
    focus_visible_ = false;
}

void Window::keep_focus_on_drawn() {
    const auto drawn = [&](FocusId id) {
        return std::ranges::any_of(dispatch_nodes_, [id](const DispatchNode& n) { return n.focus == id; });
    };
    // Only an element that was drawn can vanish: one focused before its first frame is left alone.
    if (focused_ && focus_drawn_ && !drawn(*focused_)) {
        auto next = std::ranges::find_if(focus_ancestors_, drawn);
        std::optional<FocusId> to = next != focus_ancestors_.end() ? std::optional(*next) : std::nullopt;
        if (!to && focus_before_ && drawn(*focus_before_)) to = focus_before_;
        if (!to) {
            const auto outermost = std::ranges::find_if(
                dispatch_nodes_, [](const DispatchNode& n) { return n.focus.has_value(); });
            if (outermost != dispatch_nodes_.end()) to = outermost->focus;
        }
        focused_ = to;
        focus_visible_ = false;
        refresh();
    }
    focus_drawn_ = focus_ancestors_of(dispatch_nodes_, focus_path(), focused_, focus_ancestors_);
}

// Without a focused element keys go to the outermost element that declares a key context, so a
// view's bindings hold before anything took the focus (or after it was dropped). Elements inside
// one that tracks a focus of its own hear keys only through that focus.
int Window::unfocused_dispatch_node() const {
    if (dispatch_nodes_.empty()) return -1;
    for (std::size_t i = 0; i < dispatch_nodes_.size(); ++i) {
        if (dispatch_nodes_[i].key_context.empty()) continue;
        bool inside_focusable = false;
        for (int at = static_cast<int>(i); at >= 0 && !inside_focusable;
             at = dispatch_nodes_[static_cast<std::size_t>(at)].parent) {
            inside_focusable = dispatch_nodes_[static_cast<std::size_t>(at)].focus.has_value();
        }
        if (!inside_focusable) return static_cast<int>(i);
    }
    return 0;
}

std::vector<int> Window::focus_path() const {
    int at = -1;
    if (focused_) {
        for (std::size_t i = 0; i < dispatch_nodes_.size(); ++i) {
            if (dispatch_nodes_[i].focus == focused_) {
                at = static_cast<int>(i);
                break;
            }
        }
    }
    if (at < 0) at = unfocused_dispatch_node();
    std::vector<int> path;
    for (; at >= 0; at = dispatch_nodes_[static_cast<std::size_t>(at)].parent) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

bool Window::contains_focused(FocusId id) const {
    // While painting, the answer depends on how much of the tree is painted yet.
    for (KeptReads* reads : reading_) reads->unstable = true;
    if (!focused_) return false;
    for (int node : focus_path()) {
        if (dispatch_nodes_[static_cast<std::size_t>(node)].focus == id) return true;
    }
    return false;
}

void Window::register_tab_stop(const FocusHandle& handle) {
    if (!handle.valid() || !handle.is_tab_stop()) return;
    tab_stops_.push_back({handle, dispatch_stack_.empty() ? -1 : dispatch_stack_.back()});
}

void Window::keep_tab_inside() {
    if (!dispatch_stack_.empty()) set_tab_ring(dispatch_stack_.back());
}

std::vector<FocusHandle> Window::tab_order() const {
    const auto inside_ring = [&](int node) {
        for (; node >= 0; node = dispatch_nodes_[static_cast<std::size_t>(node)].parent) {
            if (node == tab_ring_) return true;
        }
        return false;
    };
    // A popover opened from the modal is drawn as a layer over it, outside its tree.
    const auto above_ring = [&](int node) {
        return node > tab_ring_ && static_cast<std::size_t>(node) >= first_layer_node_;
    };
    std::vector<FocusHandle> stops;
    for (const auto& stop : tab_stops_) {
        if (tab_ring_ < 0 || inside_ring(stop.node) || above_ring(stop.node)) stops.push_back(stop.handle);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const FocusHandle& a, const FocusHandle& b) {
        // Positive indices first in their order, then the rest in painting order.
        const int ai = a.tab_index() > 0 ? a.tab_index() : 1 << 30;
        const int bi = b.tab_index() > 0 ? b.tab_index() : 1 << 30;
        return ai < bi;
    });
    return stops;
}

void Window::focus_next() {
    const auto order = tab_order();
    if (order.empty()) return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].id() == focused_) next = (i + 1) % order.size();
    }
    focus(order[next], true);
}

void Window::focus_previous() {
    const auto order = tab_order();
    if (order.empty()) return;
    std::size_t previous = order.size() - 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].id() == focused_) previous = (i + order.size() - 1) % order.size();
    }
    focus(order[previous], true);
}

// A move or a wheel turn cannot reach a listener away from it, except through a button held since a
// press elsewhere or a drag and drop; lifting those out keeps the kept panels a canvas drag passes by.
void Window::hear_pointer(const MouseEvent& event, Point position) {
    constexpr std::size_t kMostPlaces = 64;
    const auto* move = std::get_if<MouseMoveEvent>(&event);
    const bool travels = move || std::holds_alternative<ScrollWheelEvent>(event);
    const bool held_from_outside = move && move->pressed_button && !pressed_button_;
    if (!travels || drag_ || held_from_outside || heard_.pointer_at.size() >= kMostPlaces) {
        heard_.pointer = true;
        return;
    }
    heard_.pointer_at.push_back(mouse_);
    heard_.pointer_at.push_back(position);
    if (pressed_button_) heard_.pointer_at.push_back(last_click_position_);
}

void Window::dispatch_mouse(const MouseEvent& incoming, App& app) {
    MouseEvent event = incoming;
    Point position;
    std::visit([&](const auto& e) { position = e.position; }, event);
    hear_pointer(event, position);
    mouse_ = position;
    if (auto* down = std::get_if<MouseDownEvent>(&event)) {
        const Instant now = app.now();
        const Point d = down->position - last_click_position_;
        // The window system's times, where it gives them, measure the gap as the user made it: a slow
        // frame handled between the two presses of a double click does not part them.
        const bool soon = down->system_time_ms && last_click_system_time_
                              ? std::chrono::milliseconds(*down->system_time_ms - *last_click_system_time_) <=
                                    double_click_interval
                              : now - last_click_time_ <= double_click_interval;
        if (click_count_ > 0 && soon && std::hypot(d.x, d.y) <= double_click_distance) {
            ++click_count_;
        } else {
            click_count_ = 1;
        }
        last_click_time_ = now;
        last_click_system_time_ = down->system_time_ms;
        last_click_position_ = down->position;
        down->click_count = click_count_;
        pressed_button_ = down->button;
    } else if (auto* up = std::get_if<MouseUpEvent>(&event)) {
        up->click_count = click_count_;
        pressed_button_.reset();
    } else if (auto* move = std::get_if<MouseMoveEvent>(&event)) {
        if (drag_) {
            drag_->position = move->position;
            refresh();
        }
    }
    const auto previous_hover = hovered_;
    update_hover();
    if (hovered_ != previous_hover) refresh();

    app.begin_update();
    propagate_ = true;
    default_prevented_ = false;
    const auto listeners = mouse_listeners_;
    for (const auto& listener : listeners) {
        if (!propagate_) break;
        listener(event, DispatchPhase::Capture, *this, app);
    }
    for (auto it = listeners.rbegin(); it != listeners.rend() && propagate_; ++it) {
        (*it)(event, DispatchPhase::Bubble, *this, app);
    }
    if (std::holds_alternative<MouseUpEvent>(event) && drag_) {
        // A drop target that took it cleared the drag; any other release cancels it.
        cancel_drag();
    }
    if (tooltip_ && std::holds_alternative<MouseMoveEvent>(event)) {
        const bool over_source = is_hovered(tooltip_->source);
        const bool over_tooltip = tooltip_->hoverable && tooltip_->bounds.contains(position);
        if (!over_source && !over_tooltip) hide_tooltip();
    }
    if (std::holds_alternative<MouseDownEvent>(event) && tooltip_) hide_tooltip();
    app.end_update();
}

void Window::dispatch_key_phase(const KeyEvent& event, DispatchPhase phase, App& app) {
    const auto path = focus_path();
    heard_.nodes.insert(heard_.nodes.end(), path.begin(), path.end());
    // Listeners are copied out: one may redraw the window.
    std::vector<std::vector<KeyListener>> listeners;
    for (int node : path) listeners.push_back(dispatch_nodes_[static_cast<std::size_t>(node)].key_listeners);
    if (phase == DispatchPhase::Capture) {
        for (std::size_t i = 0; i < listeners.size() && propagate_; ++i) {
            for (auto& listener : listeners[i]) {
                if (!propagate_) break;
                listener(event, DispatchPhase::Capture, *this, app);
            }
        }
        return;
    }
    for (std::size_t i = listeners.size(); i-- > 0 && propagate_;) {
        for (auto& listener : listeners[i]) {
            if (!propagate_) break;
            listener(event, DispatchPhase::Bubble, *this, app);
        }
    }
}

void Window::dispatch_key(const KeyEvent& event, App& app) {
    propagate_ = true;
    default_prevented_ = false;
    dispatch_key_phase(event, DispatchPhase::Capture, app);
    dispatch_key_phase(event, DispatchPhase::Bubble, app);
}

std::vector<std::string> Window::key_context_path() const {
    std::vector<std::string> contexts;
    for (int node : focus_path()) {
        const auto& context = dispatch_nodes_[static_cast<std::size_t>(node)].key_context;
        if (!context.empty()) contexts.push_back(context);
    }
    return contexts;
}

bool Window::dispatch_key_binding(const KeyDownEvent& event, App& app) {
    if (!app.has_global<Keymap>()) return false;
    if (event.key == "control" || event.key == "shift" || event.key == "alt" || event.key == "super")
        return false;
    pending_keys_.push_back(event);
    const auto match = app.global<Keymap>().match(pending_keys_, key_context_path());
    if (match.pending) return true;
    if (match.complete.empty()) {
        const bool was_sequence = pending_keys_.size() > 1;
        pending_keys_.clear();
        // A sequence that went nowhere: the last key may still be a binding of its own.
        return was_sequence && dispatch_key_binding(event, app);
    }
    pending_keys_.clear();
    // Copied out: an action may change the keymap. The first binding someone handles wins.
    std::vector<BoxedAction> actions;
    for (const KeyBinding* binding : match.complete) actions.push_back(binding->action);
    for (const auto& action : actions) {
        if (dispatch_action_erased(action.type(), action.data(), app)) return true;
    }
    return false;
}

void Window::dispatch_key_down(const KeyDownEvent& event, App& app) {
    app.begin_update();
    if (event.key == "escape" && drag_) {
        cancel_drag();
        app.end_update();
        return;
    }
    propagate_ = true;
    default_prevented_ = false;
    dispatch_key_phase(event, DispatchPhase::Capture, app);
    // Bindings come between the phases: a bound key is an action, not typing.
    if (propagate_ && dispatch_key_binding(event, app)) propagate_ = false;
    dispatch_key_phase(event, DispatchPhase::Bubble, app);
    if (propagate_ && !default_prevented_ && event.key == "tab") {
        if (event.modifiers.shift) {
            focus_previous();
        } else {
            focus_next();
        }
    }
    app.end_update();
}

void Window::handle_input(const FocusHandle& focus, std::shared_ptr<InputHandler> handler) {
    for (KeptPaint* paint : painting_) paint->inputs.emplace_back(focus, handler);
    // Every input of the frame offers its handler: the focused one's stays, whichever paints last.
    if (!focus.valid() || (input_handler_ && input_focus_ == focused_)) return;
    input_focus_ = focus.id();
    input_handler_ = std::move(handler);
}

InputHandler* Window::input_handler() const {
    return input_handler_ && focused_ && input_focus_ == focused_ ? input_handler_.get() : nullptr;
}

void Window::dispatch_text_input(const TextInputEvent& event, App& app) {
    if (!input_handler()) return;
    hear_focus_path();
    auto handler = input_handler_;
    app.begin_update();
    handler->insert_text(event.text);
    app.end_update();
}

void Window::dispatch_composition(const TextCompositionEvent& event, App& app) {
    if (!input_handler()) return;
    hear_focus_path();
    auto handler = input_handler_;
    app.begin_update();
    if (event.text.empty()) {
        handler->unmark_text();
    } else {
        handler->set_marked_text(event.text, event.cursor);
    }
    app.end_update();
}

void Window::dispatch_file_drop(const FileDropEvent& event, App& app) {
    heard_.pointer = true;
    app.begin_update();
    mouse_ = event.position;
    propagate_ = true;
    const auto listeners = file_drop_listeners_;
    // The topmost element first.
    for (auto it = listeners.rbegin(); it != listeners.rend() && propagate_; ++it) (*it)(event, *this, app);
    app.end_update();
}

void Window::dispatch_key_up(const KeyUpEvent& event, App& app) {
    app.begin_update();
    dispatch_key(event, app);
    app.end_update();
}

bool Window::dispatch_action_erased(std::type_index type, const void* action, App& app) {
    app.begin_update();
    bool handled = false;
    // The application's capture listeners watch every action; they do not take it.
    bool watched = false;
    app.dispatch_app_action(type, action, DispatchPhase::Capture, watched);
    const auto path = focus_path();
    heard_.nodes.insert(heard_.nodes.end(), path.begin(), path.end());
    std::vector<ActionListener> capture, bubble;
    for (int node : path) {
        for (const auto& [t, entry] : dispatch_nodes_[static_cast<std::size_t>(node)].action_listeners) {
            if (t == type && entry.first == DispatchPhase::Capture) capture.push_back(entry.second);
        }
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        for (const auto& [t, entry] : dispatch_nodes_[static_cast<std::size_t>(*it)].action_listeners) {
            if (t == type && entry.first == DispatchPhase::Bubble) bubble.push_back(entry.second);
        }
    }
    propagate_ = true;
    for (auto& listener : capture) {
        if (handled || !propagate_) break;
        listener(action, DispatchPhase::Capture, *this, app);
        handled = true;
    }
    for (auto& listener : bubble) {
        if (handled || !propagate_) break;
        action_passed_ = false;
        listener(action, DispatchPhase::Bubble, *this, app);
        handled = !action_passed_;
    }
    if (!handled) app.dispatch_app_action(type, action, DispatchPhase::Bubble, handled);
    app.end_update();
    return handled;
}

void Window::defer_draw(Element* element, Bounds bounds, int priority) {
    mark_kept_volatile();
    deferred_.push_back({element, bounds, priority, deferred_.size(), layout_});
}

void Window::start_drag(ActiveDrag drag) {
    drag_ = std::move(drag);
    hide_tooltip();
    refresh();
}

void Window::cancel_drag() {
    drag_.reset();
    refresh();
}

void Window::show_tooltip(ActiveTooltip tooltip) {
    tooltip_ = std::move(tooltip);
    refresh();
}

void Window::claim_tooltip(std::uint64_t source_key, HitboxId hitbox) {
    for (KeptPrepaint* record : prepainting_) record->tooltip_claims.emplace_back(source_key, hitbox);
    if (!tooltip_ || tooltip_->source_key == 0 || tooltip_->source_key != source_key || hitbox == 0) return;
    tooltip_->source = hitbox;
    // A control that moved (scrolled, still under the pointer or not) leaves its tooltip behind.
    const Point origin = hitboxes_[hitbox - 1].bounds.origin;
    if (tooltip_->source_origin && *tooltip_->source_origin != origin) return;
    tooltip_->source_origin = origin;
    tooltip_claimed_ = true;
}

// A tooltip goes when its control is gone, covered, moved (a scroll) or no longer under the pointer;
// one whose element has no lasting identity is left to the pointer's moves.
bool Window::tooltip_still_wanted() const {
    if (!tooltip_ || tooltip_->source_key == 0) return true;
    const bool over_source = tooltip_claimed_ && is_hovered(tooltip_->source);
    const bool over_tooltip = tooltip_->hoverable && tooltip_->bounds.contains(mouse_);
    return over_source || over_tooltip;
}

void Window::hide_tooltip() {
    if (!tooltip_) return;
    tooltip_.reset();
    refresh();
}

bool Window::clipped_away(Bounds bounds) const {
    // Content masks only ever shrink, so what lies outside the current one can never show.
    return bounds.intersect(masks_.back()).empty();
}

void Window::paint_quad(Quad quad) {
    if (clipped_away(quad.bounds)) return;
    scene_.primitives.push_back(std::move(quad));
}

void Window::paint_shadows(Bounds bounds, Corners<float> radii, const std::vector<BoxShadow>& shadows) {
    for (const auto& shadow : shadows) {
        // The blur reaches about one and a half times its radius beyond the spread box.
        const float reach = std::fabs(shadow.spread) + shadow.blur * 1.5f + 2;
        const Bounds extent{
            {bounds.origin.x + shadow.offset.x - reach, bounds.origin.y + shadow.offset.y - reach},
            {bounds.size.width + 2 * reach, bounds.size.height + 2 * reach}};
        if (clipped_away(extent)) continue;
        scene_.primitives.push_back(Shadow{bounds, radii, shadow});
    }
}

void Window::paint_path(PathPrimitive path) {
    if (path.points.size() < 2) return;
    if (path.stroke_width && !(*path.stroke_width > 0 && std::isfinite(*path.stroke_width))) return;
    float left = path.points[0].x, right = left, top = path.points[0].y, bottom = top;
    for (const Point& p : path.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Miter joins may reach past the points; a few widths cover them.
    const float reach = path.stroke_width ? *path.stroke_width * 5 : 1;
    if (clipped_away({{left - reach, top - reach}, {right - left + 2 * reach, bottom - top + 2 * reach}}))
        return;
    scene_.primitives.push_back(std::move(path));
}

void Window::paint_primitive(Primitive primitive) {
    scene_.primitives.push_back(std::move(primitive));
}

int Window::push_frame_node(FrameNode node) {
    node.parent = current_frame_node();
    record_.nodes.push_back(std::move(node));
    const int index = static_cast<int>(record_.nodes.size() - 1);
    frame_nodes_.push_back(index);
    return index;
}

}  // namespace gui

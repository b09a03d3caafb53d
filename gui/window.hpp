#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/events.hpp"
#include "gui/focus.hpp"
#include "gui/frame_record.hpp"
#include "gui/input_handler.hpp"
#include "gui/layout_engine.hpp"
#include "gui/scene.hpp"
#include "gui/scene_damage.hpp"
#include "gui/style.hpp"
#include "gui/view.hpp"
#include "gui/window_backend.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace gui {

using HitboxId = std::uint32_t;

using KeyEvent = std::variant<KeyDownEvent, KeyUpEvent>;
using MouseListener = std::function<void(const MouseEvent&, DispatchPhase, Window&, App&)>;
using KeyListener = std::function<void(const KeyEvent&, DispatchPhase, Window&, App&)>;
using ActionListener = std::function<void(const void*, DispatchPhase, Window&, App&)>;
using FileDropListener = std::function<void(const FileDropEvent&, Window&, App&)>;

// A value being dragged, of a type drop targets test for.
struct ActiveDrag {
    std::type_index type = typeid(void);
    std::shared_ptr<const void> value;
    std::function<AnyElement(Window&, App&)> view;
    Point position;
    Point cursor_offset;
};

struct ActiveTooltip {
    std::function<AnyElement(Window&, App&)> build;
    Point position;
    bool hoverable = false;
    HitboxId source = 0;
    std::uint64_t source_key = 0;        // the asking element's, lasting across frames; 0: none
    Bounds bounds;                       // where it was drawn last
    std::optional<Point> source_origin;  // where the asking element was when the tooltip was first drawn
};

// One window: its root view, the frame it draws and the input it dispatches.
class Window {
  public:
    Window(App& app, WindowId id, WindowOptions options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowId id() const { return id_; }
    Size viewport_size() const { return size_; }
    void resize(Size size);
    float rem_size() const { return rem_size_; }
    void set_rem_size(float rem) {
        rem_size_ = rem;
        refresh();
    }
    const std::string& title() const { return title_; }
    void set_title(std::string title);
    bool is_fullscreen() const { return backend_ ? backend_->is_fullscreen() : fullscreen_; }
    void set_fullscreen(bool on);

    // --- the window on screen; none for a headless window
    // The window on screen takes the title from here.
    void set_backend(WindowBackend* backend);
    WindowBackend* backend() const { return backend_; }
    void set_minimum_size(Size size);
    std::optional<Size> minimum_size() const { return minimum_size_; }
    void minimize();
    void zoom();
    // The title bar's double-click: zoom, as Linux desktops do by default.
    void title_bar_double_click() { zoom(); }
    // Moves the window with the pointer while the button stays down, keeping the point `grab`
    // (where the press began) under the pointer; without it, the pointer's place now.
    void start_window_move(std::optional<Point> grab = std::nullopt);
    bool is_active() const { return active_; }
    // Brings the window to the front and gives it the keyboard.
    void activate();
    void set_active(bool active);
    // Hears each change between active and inactive, after the change.
    Subscription observe_activation(std::function<bool(Window&, App&)> observer) {
        return app_.observe_window_activation(id_, std::move(observer));
    }
    bool dark_appearance() const { return dark_appearance_; }
    void set_dark_appearance(bool dark);
    // Hears each change between light and dark, and the reading after the window opened.
    Subscription observe_appearance(std::function<bool(Window&, App&)> observer) {
        return app_.observe_window_appearance(id_, std::move(observer));
    }
    // Device pixels per logical pixel: the screen window's scale, 1 for a headless one unless a
    // test sets it.
    float scale_factor() const { return scale_factor_; }
    void set_scale_factor(float scale);
    // Asked before the window closes by the user's or the window manager's request; true closes.
    void on_should_close(std::function<bool(Window&, App&)> check) { should_close_ = std::move(check); }
    // Closes the window when its should-close check allows it; true when it closed.
    bool request_close(App& app);

    void set_root(AnyView root) { root_ = std::move(root); }

    // --- frames
    void refresh() {
        dirty_ = true;
        mark_kept_volatile();
    }
    bool needs_draw() const { return dirty_; }
    void request_animation_frame() {
        animating_ = true;
        mark_kept_volatile();
    }
    void on_next_frame(std::function<void(Window&, App&)> callback) {
        next_frame_.push_back(std::move(callback));
    }
    void draw(App& app);
    std::uint64_t frame_count() const { return frames_; }
    // Frees what the last frame drew from and this one replaced: its elements, listeners, scene and
    // element state. Called once this frame is on the screen, so that freeing them does not delay it.
    void release_spent_frame();
    cairo_surface_t* surface() const { return surface_; }
    const Scene& scene() const { return scene_; }
    // The parts of the surface drawn since the last call, for a backend that shows only those.
    std::vector<PixelRect> take_drawn_rects() { return std::exchange(drawn_rects_, {}); }
    const FrameRecord& frame_record() const { return record_; }
    bool view_rendered(EntityId id) const { return rendered_views_.contains(id); }
    void mark_view_rendered(EntityId id);
    // A view drawn here notified: the window draws again, and what rendered it cannot be kept.
    void view_notified(EntityId id);
    Rgba clear_color{1, 1, 1, 1};

    // --- layout
    LayoutId request_layout(const LayoutStyle& style, std::span<const LayoutId> children) {
        return layout_->add(style, children);
    }
    // For elements with children: the children's boxes are gathered on one stack the window keeps,
    // so no element needs a list of its own. Take a mark, push each child's box, then ask for the
    // box with the children pushed since the mark.
    std::size_t layout_children_mark() const { return layout_children_.size(); }
    void push_layout_child(LayoutId id) { layout_children_.push_back(id); }
    LayoutId request_layout_with_children(const LayoutStyle& style, std::size_t mark) {
        const LayoutId id = layout_->add(style, std::span<const LayoutId>(layout_children_).subspan(mark));
        layout_children_.resize(mark);
        return id;
    }
    // The box of the index-th child given to `id`.
    LayoutId layout_child(LayoutId id, std::size_t index) const { return layout_->children(id)[index]; }
    LayoutId request_measured_layout(const LayoutStyle& style, MeasureFn measure) {
        return layout_->add_measured(style, std::move(measure));
    }
    // A box laid out on its own against the window, for anchored layers.
    void request_detached_layout(LayoutId id) {
        detached_.push_back({layout_, id});
        mark_kept_volatile();
    }
    Bounds layout_bounds(LayoutId id) const { return layout_->bounds(id); }
    Size layout_content_size(LayoutId id) const { return layout_->content_size(id); }

    // --- kept subtrees (gui/cached.hpp)
    struct KeptPaint;
    struct KeptReads;
    struct KeptPrepaint;
    // What a kept subtree's last frame relied on beyond its inputs and the window's look.
    struct KeptTrace {
        // Element state used while it rendered: carried into every frame that keeps it.
        std::vector<std::pair<ElementIdHash, std::type_index>> states;
        std::vector<EntityId> views;  // views rendered inside it
        // It asked for a redraw or animation frames while drawn, deferred a layer or laid out a
        // detached box: drawing it again may come out different, so it renders anew.
        bool changing = false;
        int first_node = 0, end_node = 0;  // its dispatch nodes in the frame it was last painted
        bool hears_pointer = false;        // it registered pointer or drop listeners
        Bounds reach;                      // its bounds and hitboxes together, where a move can reach it
        std::uint64_t frame = 0;           // the frame it was last painted in, counted from 1
        // Where it was prepainted this frame, and the hitboxes that put in.
        Bounds bounds;
        std::size_t first_hitbox = 0, end_hitbox = 0;
        // What its last painting read and registered, for painting it again the same way.
        std::shared_ptr<KeptPaint> paint;
        // What its last prepainting put in and did, for doing it again the same way.
        std::shared_ptr<KeptPrepaint> prepaint;
    };
    // What a subtree's render may read of the window and the application besides its inputs.
    struct KeptContext {
        float rem = 0, scale = 0;
        bool dark = false, active = false;
        std::optional<FocusId> focused;
        bool focus_visible = false;
        std::uint64_t globals = 0;
        TextStyle text;
        friend bool operator==(const KeptContext&, const KeptContext&) = default;
    };
    KeptContext kept_context() const;
    // True when nothing since the subtree was last painted can have changed what it draws: it was
    // painted in the last frame, is not changing, no view in it notified, no key, text or action reached
    // its elements and, if it listens to the pointer, no pointer event reached the window.
    bool kept_still_valid(const KeptTrace& trace) const;
    // Takes the last frame's subtree as this frame's: its element state and views carry over.
    void keep_subtree(const KeptTrace& trace);
    // Boxes are requested from and read in `engine` until the returned one is put back.
    LayoutEngine* swap_layout_engine(LayoutEngine* engine) { return std::exchange(layout_, engine); }
    // Between begin and end, what the window is asked for is written into `trace` and the traces around.
    void begin_kept(KeptTrace& trace);
    void end_kept();
    // Prepainting of the innermost subtree within `bounds`, begun and ended: what it puts in and does
    // is written down.
    void begin_kept_prepaint(Bounds bounds);
    void end_kept_prepaint();
    // Prepaints the innermost subtree as it was prepainted in the last frame, from what it put in then
    // (hitboxes, tooltip claims, element state, its effects), when it is prepainted within the same
    // bounds, after the same hitboxes, and what it read of the pointer is the same: false, with nothing
    // done, when it must be prepainted anew. Its layout must be as placed then.
    bool replay_kept_prepaint(Bounds bounds);
    // For an element whose prepaint changes something outside its elements and the window's lists:
    // `effect` runs now and again whenever the prepaint of a kept subtree around it is replayed,
    // inside the same scrolling box.
    template <typename Effect>
    void prepaint_effect(Effect&& effect) {
        if (!prepainting_.empty()) record_prepaint_effect(effect);
        effect(*this, app_);
    }
    // For an element whose prepaint does what cannot be written down: the kept subtrees around it are
    // prepainted anew every frame.
    void prepaint_not_replayable();
    // Painting of the innermost subtree, begun and ended: what it reads and registers is written down.
    void begin_kept_paint();
    void end_kept_paint();
    // Paints the innermost subtree as it was painted in the last frame, from what it registered then,
    // when nothing it read has changed since (its bounds, its hitboxes and their hover, the clip
    // around it, the drag): false, with nothing done, when it must be painted anew.
    bool replay_kept_paint();
    // Elements replaced this frame, freed with the rest of the last frame's.
    void retire(AnyElement element) { spent_.elements.push_back(std::move(element)); }

    // --- ids and element state
    void push_element_id(const ElementId& id);
    void pop_element_id();
    const GlobalElementId& global_id() const { return global_id_; }
    // The hash of the current id path, as element_id_hash would give for global_id().
    ElementIdHash global_id_hash() const { return global_hash_; }
    // State of the element at `global`, kept while it renders in consecutive frames.
    template <typename S, typename Init>
    std::shared_ptr<S> element_state(const GlobalElementId& global, Init&& init) {
        return element_state<S>(element_id_hash(global), std::forward<Init>(init));
    }
    // The same, by the hash of the id path: no text is built or compared.
    template <typename S, typename Init>
    std::shared_ptr<S> element_state(ElementIdHash global, Init&& init);
    // Keyed state under the current id path.
    template <typename S, typename Init>
    std::shared_ptr<S> use_keyed_state(const ElementId& key, Init&& init) {
        return element_state<S>(child_id_hash(global_hash_, !global_id_.empty(), key.name()),
                                std::forward<Init>(init));
    }

    // --- inherited styles and masks
    const TextStyle& text_style() const { return text_styles_.back(); }
    void push_text_style(const TextStyleRefinement& refinement);
    void pop_text_style() { text_styles_.pop_back(); }
    Bounds content_mask() const { return masks_.back(); }
    void push_content_mask(Bounds bounds, Corners<float> radii);
    void pop_content_mask();
    // Clips hitboxes only, for prepaint.
    void push_hit_mask(Bounds bounds) { masks_.push_back(masks_.back().intersect(bounds)); }
    void pop_hit_mask() { masks_.pop_back(); }
    void push_opacity(float opacity);
    void pop_opacity();

    // --- hitboxes and hover
    HitboxId insert_hitbox(Bounds bounds, bool opaque);
    bool is_hovered(HitboxId id) const;
    // Hitboxes inserted between these two calls belong to `id`: a wheel over them reaches it too.
    void push_hitbox_parent(HitboxId id) { hitbox_parents_.push_back(id); }
    void pop_hitbox_parent() { hitbox_parents_.pop_back(); }
    // Hovered, or an ancestor under the pointer of a hovered hitbox: a scroll area under a card
    // with a background still takes the wheel.
    bool takes_wheel(HitboxId id) const { return wheel_targets_.contains(id); }
    Point mouse_position() const;
    std::optional<MouseButton> pressed_button() const;
    void set_cursor_style(CursorStyle style, HitboxId over);
    CursorStyle cursor_style() const { return cursor_; }
    // Group hitboxes for group-hover styles; the innermost group of a name wins.
    void push_group(const std::string& name, HitboxId hitbox) { groups_[name].push_back(hitbox); }
    void pop_group(const std::string& name) { groups_[name].pop_back(); }
    bool group_hovered(const std::string& name) const;

    // --- scrolling into view
    // A scrolling box being prepared: its box, how far its content reaches and where its offset is kept.
    struct ScrollArea {
        Bounds bounds;
        Size content;
        Point* offset;
        bool x = false, y = false;
    };
    void push_scroll_area(ScrollArea area) { scroll_areas_.push_back(area); }
    void pop_scroll_area() { scroll_areas_.pop_back(); }
    // For an element being prepared: the innermost scrolling box around it moves its offset so that
    // `bounds` (as laid out this frame) is in its box from the next frame, its start first where it is
    // larger. Nothing outside a scrolling box.
    void scroll_into_view(Bounds bounds);

    // --- listeners registered during paint, for this frame only
    void on_mouse_event(MouseListener listener) { mouse_listeners_.push_back(std::move(listener)); }
    void push_dispatch_node(std::optional<FocusId> focus, std::string key_context);
    void pop_dispatch_node();
    void on_key_event(KeyListener listener);
    template <typename A>
    void on_action(std::function<void(const A&, Window&, App&)> listener,
                   DispatchPhase phase = DispatchPhase::Bubble);
    // On the nearest enclosing element of that key context, for a part that answers for a whole (a
    // dialog's default button takes its Enter wherever the focus is in it); nothing outside one.
    template <typename A>
    void on_enclosing_action(std::string_view key_context,
                             std::function<void(const A&, Window&, App&)> listener);

    // --- propagation of the event being dispatched
    void stop_propagation() { propagate_ = false; }
    // Called by an action listener of the bubble phase: the action was not taken, the next listener
    // outwards gets it.
    void propagate_action() { action_passed_ = true; }
    void prevent_default() { default_prevented_ = true; }
    bool default_prevented() const { return default_prevented_; }

    // --- focus
    void focus(const FocusHandle& handle, bool from_keyboard = false);
    void blur();
    std::optional<FocusId> focused() const { return focused_; }
    bool focus_visible() const { return focus_visible_ && focused_.has_value(); }
    bool contains_focused(FocusId id) const;
    void register_tab_stop(const FocusHandle& handle);
    // The element being painted is modal: Tab stays among its stops while it is the last such drawn.
    void keep_tab_inside();
    void focus_next();
    void focus_previous();

    // --- input
    void dispatch_mouse(const MouseEvent& event, App& app);
    void dispatch_key_down(const KeyDownEvent& event, App& app);
    void dispatch_key_up(const KeyUpEvent& event, App& app);
    void dispatch_text_input(const TextInputEvent& event, App& app);
    void dispatch_composition(const TextCompositionEvent& event, App& app);
    void dispatch_file_drop(const FileDropEvent& event, App& app);
    bool dispatch_erased_action(std::type_index type, const void* action, App& app) {
        return dispatch_action_erased(type, action, app);
    }
    // The key contexts on the focus path, root first.
    std::vector<std::string> key_context_path() const;
    // Registered during paint by the focused text element; text input goes to it.
    void handle_input(const FocusHandle& focus, std::shared_ptr<InputHandler> handler);
    InputHandler* input_handler() const;
    void on_file_drop(FileDropListener listener) { file_drop_listeners_.push_back(std::move(listener)); }
    template <typename A>
    bool dispatch_action(const A& action, App& app);

    // --- layers drawn after the main tree: deferred elements, the tooltip, the dragged view
    void defer_draw(Element* element, Bounds bounds, int priority);
    std::optional<ActiveDrag>& active_drag() { return drag_; }
    void start_drag(ActiveDrag drag);
    void cancel_drag();
    std::optional<ActiveTooltip>& active_tooltip() { return tooltip_; }
    void show_tooltip(ActiveTooltip tooltip);
    void hide_tooltip();
    // Called in prepaint by the element that asked for the tooltip, with its hitbox of this frame.
    void claim_tooltip(std::uint64_t source_key, HitboxId hitbox);

    // --- painting
    Scene& scene() { return scene_; }
    void paint_quad(Quad quad);
    void paint_shadows(Bounds bounds, Corners<float> radii, const std::vector<BoxShadow>& shadows);
    void paint_primitive(Primitive primitive);
    // Drawn inside the content mask and the current opacity; a path that cannot be built (fewer than
    // two points, a coordinate that is not finite, a width that is not positive) is dropped.
    void paint_path(PathPrimitive path);
    // True when nothing inside `bounds` can show through the current content mask.
    bool clipped_away(Bounds bounds) const;

    // --- frame record
    int push_frame_node(FrameNode node);
    void pop_frame_node() { frame_nodes_.pop_back(); }
    int current_frame_node() const { return frame_nodes_.empty() ? -1 : frame_nodes_.back(); }
    FrameNode& frame_node(int index) { return record_.nodes[static_cast<std::size_t>(index)]; }

    App& app() { return app_; }

  private:
    struct DispatchNode {
        int parent = -1;
        std::optional<FocusId> focus;
        std::string key_context;
        std::vector<KeyListener> key_listeners;
        std::vector<std::pair<std::type_index, std::pair<DispatchPhase, ActionListener>>> action_listeners;
    };
    struct Hitbox {
        Bounds bounds;
        bool opaque;
        HitboxId parent;
    };
    struct Deferred {
        Element* element;
        Bounds bounds;
        int priority;
        std::size_t order;
        LayoutEngine* engine;  // where its boxes are
    };

    void begin_frame();
    // Rasterises the parts of this frame's scene that differ from the last frame's.
    void draw_damage();
    void update_hover();
    std::vector<int> focus_path() const;
    int unfocused_dispatch_node() const;
    // The stops Tab goes round, in order: those inside the last modal element drawn, if any.
    std::vector<FocusHandle> tab_order() const;
    void keep_focus_on_drawn();
    bool dispatch_action_erased(std::type_index type, const void* action, App& app);
    void dispatch_key(const KeyEvent& event, App& app);
    void dispatch_key_phase(const KeyEvent& event, DispatchPhase phase, App& app);
    bool dispatch_key_binding(const KeyDownEvent& event, App& app);
    bool tooltip_still_wanted() const;

    App& app_;
    WindowId id_;
    Size size_;
    float rem_size_;
    std::string title_;
    bool fullscreen_ = false;
    WindowBackend* backend_ = nullptr;
    std::optional<Size> minimum_size_;
    bool active_ = true;
    bool dark_appearance_ = false;
    float scale_factor_ = 1;
    std::function<bool(Window&, App&)> should_close_;
    std::vector<KeyDownEvent> pending_keys_;
    std::optional<FocusId> input_focus_;
    std::shared_ptr<InputHandler> input_handler_;
    std::vector<FileDropListener> file_drop_listeners_;
    AnyView root_;
    bool dirty_ = true;
    bool animating_ = false;
    std::uint64_t frames_ = 0;
    std::vector<std::function<void(Window&, App&)>> next_frame_;
    // A new frame of the window's size, from the backend when it has its own, drawn whole next.
    void renew_surface();
    cairo_surface_t* surface_ = nullptr;
    Scene scene_;
    // The last frame's scene, kept alive while this one is compared with it; a kept subtree painted
    // again takes its primitives from it. Cleared, keeping its room, once this frame shows: a canvas
    // tile it drew before a repair then goes back for the next key's repair of that tile.
    Scene previous_scene_;
    FrameDamage damage_;
    std::vector<PixelRect> drawn_rects_;
    Rgba drawn_clear_color_;
    MaskCache mask_cache_;
    LayoutEngine engine_;
    LayoutEngine* layout_ = &engine_;  // where boxes go: the window's, or a kept subtree's own
    std::vector<LayoutId> layout_children_;
    std::vector<std::pair<LayoutEngine*, LayoutId>> detached_;
    std::set<EntityId> rendered_views_;

    void mark_kept_volatile() {
        for (KeptTrace* trace : kept_) trace->changing = true;
    }
    // The kept subtrees being painted and written down, the innermost last.
    std::vector<KeptPaint*> painting_;
    // Where what the kept subtrees being prepainted or painted read of the pointer is written.
    std::vector<KeptReads*> reading_;
    // The kept subtrees being prepainted and written down, the innermost last.
    std::vector<KeptPrepaint*> prepainting_;
    void note_paint_state(const std::pair<ElementIdHash, std::type_index>& key);
    void note_prepaint_state(const std::pair<ElementIdHash, std::type_index>& key);
    void record_prepaint_effect(std::function<void(Window&, App&)> effect);
    // Carries the element state at `key` from the last frame into this one.
    void carry_state(const std::pair<ElementIdHash, std::type_index>& key);
    // A listener given to the dispatch node `node`: a subtree painted around it that does not hold
    // the node cannot be painted again from what it registered.
    void note_listener_node(int node);
    void set_tab_ring(int node);
    // The kept subtrees painted this frame, for the damage pass.
    std::vector<SceneSpan> scene_spans_;
    std::vector<std::shared_ptr<KeptPaint>> span_paints_;
    std::vector<KeptTrace*> kept_;  // the kept subtrees being drawn, the innermost last
    bool requesting_layout_ = false;
    // Since the last frame began, and what of it the frame being drawn reads.
    struct Heard {
        std::set<EntityId> notified;
        std::vector<int> nodes;  // dispatch nodes of the last frame that keys, text or actions reached
        // Where pointer moves and wheel turns were, came from, and had their held button pressed: they
        // reach only the subtrees there. Any other pointer event may reach every one.
        std::vector<Point> pointer_at;
        bool pointer = false;
    } heard_, frame_heard_;
    void hear_focus_path();
    void hear_pointer(const MouseEvent& event, Point position);

    GlobalElementId global_id_;
    ElementIdHash global_hash_ = element_id_hash("");
    struct PathLevel {
        std::size_t length;
        ElementIdHash hash;
    };
    std::vector<PathLevel> global_id_levels_;
    struct StateKeyHash {
        std::size_t operator()(const std::pair<ElementIdHash, std::type_index>& key) const {
            return key.first ^ (key.second.hash_code() * 0x9E3779B97F4A7C15ull);
        }
    };
    using StateMap =
        std::unordered_map<std::pair<ElementIdHash, std::type_index>, std::shared_ptr<void>, StateKeyHash>;
    StateMap state_previous_, state_current_;

    std::vector<TextStyle> text_styles_;
    std::vector<Bounds> masks_;

    std::vector<Hitbox> hitboxes_;
    std::vector<HitboxId> hitbox_parents_;
    std::vector<ScrollArea> scroll_areas_;
    std::set<HitboxId> hovered_;
    std::set<HitboxId> wheel_targets_;
    Point mouse_{-1, -1};
    std::optional<MouseButton> pressed_button_;
    CursorStyle cursor_ = CursorStyle::Arrow;
    std::map<std::string, std::vector<HitboxId>> groups_;
    std::map<std::string, std::set<HitboxId>> group_hitboxes_;

    std::vector<MouseListener> mouse_listeners_;
    std::vector<DispatchNode> dispatch_nodes_;
    std::vector<int> dispatch_stack_;
    bool propagate_ = true;
    bool action_passed_ = false;
    bool default_prevented_ = false;

    std::optional<FocusId> focused_;
    bool focus_visible_ = false;
    // Where the focus goes when the focused element is no longer drawn: its focusable ancestors of
    // the last frame, the nearest first, then the element focused before it.
    std::vector<FocusId> focus_ancestors_;
    std::optional<FocusId> focus_before_;
    bool focus_drawn_ = false;  // the focused element was drawn in the last frame
    struct TabStop {
        FocusHandle handle;
        int node = -1;  // its dispatch node
    };
    std::vector<TabStop> tab_stops_, previous_tab_stops_;
    int tab_ring_ = -1;  // the dispatch node of the last modal element drawn
    // Dispatch nodes from here on are of the layers drawn over the tree: popovers, tooltips.
    std::size_t first_layer_node_ = 0;

    Instant last_click_time_{};
    std::optional<std::uint32_t> last_click_system_time_;
    Point last_click_position_;
    int click_count_ = 0;

    std::vector<Deferred> deferred_;
    std::optional<ActiveDrag> drag_;
    std::optional<ActiveTooltip> tooltip_;
    bool tooltip_claimed_ = false;

    FrameRecord record_, previous_record_;
    std::vector<int> frame_nodes_;

    // Replaced by the frame being drawn; cleared, keeping their room, by release_spent_frame.
    struct Spent {
        std::vector<AnyElement> elements;
        std::vector<MouseListener> mouse_listeners;
        std::vector<FileDropListener> file_drop_listeners;
        std::vector<DispatchNode> dispatch_nodes;
        StateMap states;
    } spent_;
    friend class App;
};

// ---- template definitions

template <typename S, typename Init>
std::shared_ptr<S> Window::element_state(ElementIdHash global, Init&& init) {
    const auto key = std::make_pair(global, std::type_index(typeid(S)));
    if (requesting_layout_)
        for (KeptTrace* trace : kept_) trace->states.push_back(key);
    if (!painting_.empty()) note_paint_state(key);
    if (!prepainting_.empty()) note_prepaint_state(key);
    if (auto it = state_current_.find(key); it != state_current_.end())
        return std::static_pointer_cast<S>(it->second);
    // The node moves across whole: no allocation.
    if (auto node = state_previous_.extract(key); !node.empty()) {
        auto state = std::static_pointer_cast<S>(node.mapped());
        state_current_.insert(std::move(node));
        return state;
    }
    auto state = std::make_shared<S>(init());
    state_current_.emplace(key, state);
    return state;
}

template <typename A>
void Window::on_action(std::function<void(const A&, Window&, App&)> listener, DispatchPhase phase) {
    if (dispatch_stack_.empty()) return;
    note_listener_node(dispatch_stack_.back());
    auto& node = dispatch_nodes_[static_cast<std::size_t>(dispatch_stack_.back())];
    node.action_listeners.push_back(
        {typeid(A),
         {phase, [listener = std::move(listener)](const void* action, DispatchPhase, Window& w, App& app) {
              listener(*static_cast<const A*>(action), w, app);
          }}});
}

template <typename A>
void Window::on_enclosing_action(std::string_view key_context,
                                 std::function<void(const A&, Window&, App&)> listener) {
    for (auto it = dispatch_stack_.rbegin(); it != dispatch_stack_.rend(); ++it) {
        auto& node = dispatch_nodes_[static_cast<std::size_t>(*it)];
        if (node.key_context != key_context) continue;
        note_listener_node(*it);
        node.action_listeners.push_back(
            {typeid(A),
             {DispatchPhase::Bubble,
              [listener = std::move(listener)](const void* action, DispatchPhase, Window& w, App& app) {
                  listener(*static_cast<const A*>(action), w, app);
              }}});
        return;
    }
}

template <typename A>
bool Window::dispatch_action(const A& action, App& app) {
    return dispatch_action_erased(typeid(A), &action, app);
}

}  // namespace gui

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "gui/accessibility.hpp"
#include "gui/element.hpp"
#include "gui/events.hpp"
#include "gui/focus.hpp"
#include "gui/style.hpp"
#include "gui/window.hpp"

namespace gui {

// The box element: layout, paint and text styles, state styles, listeners and children.
// Builder methods take and give the element by value: div().w(px(10)).child(...).
class Div final : public Element {
  public:
    template <typename T>
    using Handler = std::function<void(const T&, Window&, App&)>;

    LayoutStyle layout;
    PaintStyle paint_style;
    TextStyleRefinement text;

    // --- identity
    Div&& id(ElementId id) && {
        return set([&] { id_ = std::move(id); });
    }

    // --- layout
    Div&& flex() && {
        return set([&] { layout.display = Display::Flex; });
    }
    Div&& flex_row() && {
        return set([&] { layout.direction = FlexDirection::Row; });
    }
    Div&& flex_col() && {
        return set([&] { layout.direction = FlexDirection::Column; });
    }
    Div&& flex_wrap() && {
        return set([&] { layout.wrap = FlexWrap::Wrap; });
    }
    Div&& grid(int columns) && {
        return set([&] {
            layout.display = Display::Grid;
            layout.grid_columns = columns;
        });
    }
    Div&& col_span(int span) && {
        return set([&] { layout.column_span = span; });
    }
    Div&& grow(float factor = 1) && {
        return set([&] { layout.grow = factor; });
    }
    Div&& shrink(float factor) && {
        return set([&] { layout.shrink = factor; });
    }
    Div&& flex_none() && {
        return set([&] {
            layout.grow = 0;
            layout.shrink = 0;
        });
    }
    Div&& basis(Length l) && {
        return set([&] { layout.basis = l; });
    }
    Div&& gap(Length l) && {
        return set([&] { layout.column_gap = layout.row_gap = l; });
    }
    Div&& gap_x(Length l) && {
        return set([&] { layout.column_gap = l; });
    }
    Div&& gap_y(Length l) && {
        return set([&] { layout.row_gap = l; });
    }
    Div&& items(Align a) && {
        return set([&] { layout.align_items = a; });
    }
    Div&& items_center() && {
        return set([&] { layout.align_items = Align::Center; });
    }
    Div&& self(Align a) && {
        return set([&] { layout.align_self = a; });
    }
    Div&& justify(Justify j) && {
        return set([&] { layout.justify = j; });
    }
    Div&& justify_center() && {
        return set([&] { layout.justify = Justify::Center; });
    }
    Div&& justify_between() && {
        return set([&] { layout.justify = Justify::SpaceBetween; });
    }
    Div&& content(AlignContent a) && {
        return set([&] { layout.align_content = a; });
    }
    Div&& p(Length l) && {
        return set([&] { layout.padding = {l, l, l, l}; });
    }
    Div&& p_x(Length l) && {
        return set([&] { layout.padding.left = layout.padding.right = l; });
    }
    Div&& p_y(Length l) && {
        return set([&] { layout.padding.top = layout.padding.bottom = l; });
    }
    Div&& padding(Edges<Length> e) && {
        return set([&] { layout.padding = e; });
    }
    Div&& m(Length l) && {
        return set([&] { layout.margin = {l, l, l, l}; });
    }
    Div&& m_x(Length l) && {
        return set([&] { layout.margin.left = layout.margin.right = l; });
    }
    Div&& m_y(Length l) && {
        return set([&] { layout.margin.top = layout.margin.bottom = l; });
    }
    Div&& margin(Edges<Length> e) && {
        return set([&] { layout.margin = e; });
    }
    Div&& w(Length l) && {
        return set([&] { layout.width = l; });
    }
    Div&& h(Length l) && {
        return set([&] { layout.height = l; });
    }
    Div&& size(Length l) && {
        return set([&] { layout.width = layout.height = l; });
    }
    Div&& size_full() && {
        return set([&] { layout.width = layout.height = percent(100); });
    }
    Div&& min_w(Length l) && {
        return set([&] { layout.min_width = l; });
    }
    Div&& min_h(Length l) && {
        return set([&] { layout.min_height = l; });
    }
    Div&& max_w(Length l) && {
        return set([&] { layout.max_width = l; });
    }
    Div&& max_h(Length l) && {
        return set([&] { layout.max_height = l; });
    }
    Div&& absolute() && {
        return set([&] { layout.position = Position::Absolute; });
    }
    Div&& relative() && {
        return set([&] { layout.position = Position::Relative; });
    }
    Div&& top(Length l) && {
        return set([&] { layout.inset.top = l; });
    }
    Div&& right(Length l) && {
        return set([&] { layout.inset.right = l; });
    }
    Div&& bottom(Length l) && {
        return set([&] { layout.inset.bottom = l; });
    }
    Div&& left(Length l) && {
        return set([&] { layout.inset.left = l; });
    }
    Div&& inset(Length l) && {
        return set([&] { layout.inset = {l, l, l, l}; });
    }
    Div&& overflow_hidden() && {
        return set([&] { layout.overflow_x = layout.overflow_y = Overflow::Hidden; });
    }
    Div&& overflow_x_hidden() && {
        return set([&] { layout.overflow_x = Overflow::Hidden; });
    }
    Div&& overflow_y_hidden() && {
        return set([&] { layout.overflow_y = Overflow::Hidden; });
    }
    // Scrolling keeps its offset in element state, so the element needs an id.
    Div&& overflow_scroll() && {
        return set([&] { layout.overflow_x = layout.overflow_y = Overflow::Scroll; });
    }
    Div&& overflow_y_scroll() && {
        return set([&] { layout.overflow_y = Overflow::Scroll; });
    }
    Div&& overflow_x_scroll() && {
        return set([&] { layout.overflow_x = Overflow::Scroll; });
    }
    Div&& hidden() && {
        return set([&] { layout.display = Display::None; });
    }
    Div&& invisible() && {
        return set([&] { paint_style.visible = false; });
    }

    // --- paint
    Div&& bg(Background b) && {
        return set([&] { paint_style.background = b; });
    }
    Div&& border(float width) && {
        return set([&] { layout.border = {width, width, width, width}; });
    }
    Div&& border_widths(Edges<float> widths) && {
        return set([&] { layout.border = widths; });
    }
    Div&& border_color(Rgba c) && {
        return set([&] { paint_style.border_color = c; });
    }
    Div&& rounded(float radius) && {
        return set([&] { paint_style.radii = {radius, radius, radius, radius}; });
    }
    Div&& corner_radii(Corners<float> radii) && {
        return set([&] { paint_style.radii = radii; });
    }
    Div&& shadow(std::vector<BoxShadow> shadows) && {
        return set([&] { paint_style.shadows = std::move(shadows); });
    }
    Div&& opacity(float o) && {
        return set([&] { paint_style.opacity = o; });
    }
    Div&& cursor(CursorStyle c) && {
        return set([&] { paint_style.cursor = c; });
    }
    Div&& cursor_pointer() && {
        return set([&] { paint_style.cursor = CursorStyle::PointingHand; });
    }
    // Blocks hover and clicks of what lies beneath.
    Div&& occlude() && {
        return set([&] { occlude_ = true; });
    }

    // --- inherited text style
    Div&& font_family(std::vector<std::string> families) && {
        return set(
            [&] { text.families = std::make_shared<const std::vector<std::string>>(std::move(families)); });
    }
    Div&& text_size(Length l) && {
        return set([&] { text.size = l; });
    }
    Div&& line_height(Length l) && {
        return set([&] { text.line_height = l; });
    }
    Div&& font_weight(float w) && {
        return set([&] { text.weight = w; });
    }
    Div&& italic() && {
        return set([&] { text.italic = true; });
    }
    Div&& text_color(Rgba c) && {
        return set([&] { text.color = c; });
    }
    Div&& text_align(TextAlign a) && {
        return set([&] { text.align = a; });
    }
    Div&& underline() && {
        return set([&] { text.underline = true; });
    }
    Div&& whitespace_nowrap() && {
        return set([&] { text.no_wrap = true; });
    }
    Div&& text_ellipsis() && {
        return set([&] { text.ellipsis = true; });
    }
    Div&& line_clamp(int lines) && {
        return set([&] { text.line_clamp = lines; });
    }

    // --- state styles
    Div&& hover(StyleRefinement s) && {
        return set([&] { hover_ = std::make_unique<const StyleRefinement>(std::move(s)); });
    }
    Div&& active(StyleRefinement s) && {
        return set([&] { x().active_ = std::move(s); });
    }
    Div&& group(std::string name) && {
        return set([&] { x().group_ = std::move(name); });
    }
    Div&& group_hover(std::string name, StyleRefinement s) && {
        return set([&] { x().group_hover_.emplace_back(std::move(name), std::move(s)); });
    }
    Div&& focus_visible(StyleRefinement s) && {
        return set([&] { x().focus_visible_ = std::move(s); });
    }
    template <typename T>
    Div&& drag_over(StyleRefinement s) && {
        return set([&] { x().drag_over_.emplace_back(typeid(T), std::move(s)); });
    }

    // --- listeners
    Div&& on_mouse_down(MouseButton button, Handler<MouseDownEvent> f,
                        DispatchPhase phase = DispatchPhase::Bubble) && {
        return set([&] { x().mouse_down_.push_back({button, phase, std::move(f)}); });
    }
    Div&& on_mouse_up(MouseButton button, Handler<MouseUpEvent> f,
                      DispatchPhase phase = DispatchPhase::Bubble) && {
        return set([&] { x().mouse_up_.push_back({button, phase, std::move(f)}); });
    }
    Div&& on_mouse_move(Handler<MouseMoveEvent> f) && {
        return set([&] { x().mouse_move_.push_back(std::move(f)); });
    }
    Div&& on_click(Handler<ClickEvent> f) && {
        return set([&] { x().click_ = std::move(f); });
    }
    Div&& on_hover(std::function<void(bool, Window&, App&)> f) && {
        return set([&] { x().hover_listener_ = std::move(f); });
    }
    Div&& on_scroll_wheel(Handler<ScrollWheelEvent> f) && {
        return set([&] { x().scroll_listener_ = std::move(f); });
    }
    Div&& on_pinch(Handler<PinchEvent> f) && {
        return set([&] { x().pinch_listener_ = std::move(f); });
    }
    Div&& on_key_down(Handler<KeyDownEvent> f, DispatchPhase phase = DispatchPhase::Bubble) && {
        return set([&] { x().key_down_.push_back({phase, std::move(f)}); });
    }
    Div&& on_key_up(Handler<KeyUpEvent> f, DispatchPhase phase = DispatchPhase::Bubble) && {
        return set([&] { x().key_up_.push_back({phase, std::move(f)}); });
    }
    template <typename A>
    Div&& on_action(std::function<void(const A&, Window&, App&)> f,
                    DispatchPhase phase = DispatchPhase::Bubble) && {
        return set([&] {
            x().actions_.push_back(
                [f = std::move(f), phase](Window& window) { window.on_action<A>(f, phase); });
        });
    }
    Div&& key_context(std::string context) && {
        return set([&] { x().key_context_ = std::move(context); });
    }
    Div&& track_focus(FocusHandle handle) && {
        return set([&] { x().focus_ = std::move(handle); });
    }
    // A modal box: while it is the last one drawn, Tab and Shift+Tab go round its controls only.
    Div&& keep_tab_inside() && {
        return set([&] { x().keeps_tab_ = true; });
    }
    // A view shown after the hover delay; a hoverable one stays while the pointer is over it.
    Div&& tooltip(std::function<AnyElement(Window&, App&)> build) && {
        return set([&] {
            x().tooltip_ = std::move(build);
            x().tooltip_hoverable_ = false;
        });
    }
    Div&& hoverable_tooltip(std::function<AnyElement(Window&, App&)> build) && {
        return set([&] {
            x().tooltip_ = std::move(build);
            x().tooltip_hoverable_ = true;
        });
    }
    template <typename T>
    Div&& on_drag(T value, std::function<AnyElement(const T&, Window&, App&)> view) && {
        return set([&] {
            auto shared = std::make_shared<const T>(std::move(value));
            x().drag_ = DragSource{typeid(T), shared, [shared, view = std::move(view)](Window& w, App& app) {
                                       return view(*shared, w, app);
                                   }};
        });
    }
    template <typename T>
    Div&& on_drop(Handler<T> f) && {
        return set([&] {
            x().drops_.push_back({typeid(T), [f = std::move(f)](const void* value, Window& w, App& app) {
                                      f(*static_cast<const T*>(value), w, app);
                                  }});
        });
    }

    // --- accessibility
    Div&& role(Role r) && {
        return set([&] { x().role_ = r; });
    }
    Div&& label(std::string l) && {
        return set([&] { x().label_ = std::move(l); });
    }
    Div&& value(std::string v) && {
        return set([&] { x().value_ = std::move(v); });
    }
    // Read after the name, as what the element does or holds.
    Div&& description(std::string d) && {
        return set([&] { x().description_ = std::move(d); });
    }
    Div&& selected(bool on) && {
        return set([&] { x().states_.selected = on; });
    }
    Div&& toggled(bool on) && {
        return set([&] { x().states_.toggled = on; });
    }
    Div&& disabled(bool on) && {
        return set([&] { x().states_.disabled = on; });
    }
    Div&& expanded(bool on) && {
        return set([&] { x().states_.expanded = on; });
    }

    // --- children
    template <IntoElement C>
    Div&& child(C&& c) && {
        children_.push_back(into_any(std::forward<C>(c)));
        return std::move(*this);
    }
    Div&& children(std::vector<AnyElement> elements) && {
        if (children_.empty()) {
            children_ = std::move(elements);
        } else {
            children_.insert(children_.end(), std::make_move_iterator(elements.begin()),
                             std::make_move_iterator(elements.end()));
        }
        return std::move(*this);
    }
    // A text child.
    Div&& child_text(std::string text) &&;

    AnyElement into_element() && { return std::make_unique<Div>(std::move(*this)); }

    LayoutId request_layout(Window& window, App& app) override;
    void prepaint(Bounds bounds, Window& window, App& app) override;
    void paint(Window& window, App& app) override;

    // For wrappers that style a Div before it is laid out.
    const std::optional<ElementId>& element_id() const { return id_; }

    // State kept across frames for an element with an id.
    struct InteractiveState {
        bool pressed = false;
        bool hovered = false;
        std::optional<Point> pending_click;
        std::optional<Point> drag_start;
        Point scroll_offset;
        Task<void> tooltip_task;
    };

  private:
    template <typename F>
    Div&& set(F&& f) {
        f();
        return std::move(*this);
    }
    bool interactive() const;
    void register_listeners(Window& window, App& app);

    template <typename E>
    struct ButtonListener {
        MouseButton button;
        DispatchPhase phase;
        Handler<E> f;
    };
    template <typename E>
    struct KeyHandler {
        DispatchPhase phase;
        Handler<E> f;
    };
    struct DragSource {
        std::type_index type;
        std::shared_ptr<const void> value;
        std::function<AnyElement(Window&, App&)> view;
    };
    struct DropTarget {
        std::type_index type;
        std::function<void(const void*, Window&, App&)> f;
    };

    std::optional<ElementId> id_;
    bool occlude_ = false;
    // Kept apart from the extras: rows and cells that only light up under the pointer are common.
    std::unique_ptr<const StyleRefinement> hover_;

  public:
    // What only interactive or accessible boxes need, allocated on first use: most boxes of a
    // frame are plain, and a small Div is cheap to build, move and destroy.
    struct Extras {
        std::optional<StyleRefinement> active_, focus_visible_;
        std::optional<std::string> group_;
        std::vector<std::pair<std::string, StyleRefinement>> group_hover_;
        std::vector<std::pair<std::type_index, StyleRefinement>> drag_over_;
        std::vector<ButtonListener<MouseDownEvent>> mouse_down_;
        std::vector<ButtonListener<MouseUpEvent>> mouse_up_;
        std::vector<Handler<MouseMoveEvent>> mouse_move_;
        Handler<ClickEvent> click_;
        std::function<void(bool, Window&, App&)> hover_listener_;
        Handler<ScrollWheelEvent> scroll_listener_;
        Handler<PinchEvent> pinch_listener_;
        std::vector<KeyHandler<KeyDownEvent>> key_down_;
        std::vector<KeyHandler<KeyUpEvent>> key_up_;
        std::vector<std::function<void(Window&)>> actions_;
        std::string key_context_;
        std::optional<FocusHandle> focus_;
        bool keeps_tab_ = false;
        std::function<AnyElement(Window&, App&)> tooltip_;
        bool tooltip_hoverable_ = false;
        std::optional<DragSource> drag_;
        std::vector<DropTarget> drops_;
        Role role_ = Role::None;
        std::string label_, value_, description_;
        AccessStates states_;
    };
    std::unique_ptr<Extras> extras_;
    Extras& x() {
        if (!extras_) extras_ = std::make_unique<Extras>();
        return *extras_;
    }
    const Extras& extras() const;

  private:
    std::vector<AnyElement> children_;

    // This frame's results.
    LayoutId layout_id_ = 0;
    Bounds bounds_;
    HitboxId hitbox_ = 0;
    std::shared_ptr<InteractiveState> state_;
};

inline Div div() {
    return {};
}

}  // namespace gui

#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/scene.hpp"
#include "gui/window.hpp"

namespace gui {

// An icon from the assets, drawn in the current text colour.
class Svg final : public Element {
  public:
    Svg&& path(std::string p) && {
        path_ = std::move(p);
        return std::move(*this);
    }
    Svg&& size(Length l) && {
        style_.width = style_.height = l;
        return std::move(*this);
    }
    Svg&& w(Length l) && {
        style_.width = l;
        return std::move(*this);
    }
    Svg&& h(Length l) && {
        style_.height = l;
        return std::move(*this);
    }
    Svg&& flex_none() && {
        style_.shrink = 0;
        return std::move(*this);
    }
    Svg&& text_color(Rgba c) && {
        color_ = c;
        return std::move(*this);
    }
    LayoutId request_layout(Window& window, App& app) override;
    void prepaint(Bounds bounds, Window& window, App& app) override;
    void paint(Window& window, App& app) override;

  private:
    std::string path_;
    LayoutStyle style_;
    std::optional<Rgba> color_;
    Bounds bounds_;
};

inline Svg svg() {
    return {};
}

// Renders SVG bytes at a size into an alpha mask; nothing when the bytes are not SVG.
std::shared_ptr<const Image> render_svg_mask(std::string_view bytes, int width, int height);

enum class ObjectFit : unsigned char { Fill, Contain, Cover };

// A picture scaled into its box.
class Img final : public Element {
  public:
    explicit Img(std::shared_ptr<const Image> image) : image_(std::move(image)) {}
    Img&& size(Length w, Length h) && {
        style_.width = w;
        style_.height = h;
        return std::move(*this);
    }
    Img&& fit(ObjectFit f) && {
        fit_ = f;
        return std::move(*this);
    }
    Img&& rounded(float r) && {
        radii_ = {r, r, r, r};
        return std::move(*this);
    }
    LayoutId request_layout(Window& window, App& app) override;
    void prepaint(Bounds bounds, Window& window, App& app) override;
    void paint(Window& window, App& app) override;

  private:
    std::shared_ptr<const Image> image_;
    LayoutStyle style_;
    ObjectFit fit_ = ObjectFit::Contain;
    Corners<float> radii_;
    Bounds bounds_;
};

inline Img img(std::shared_ptr<const Image> image) {
    return Img(std::move(image));
}

// A box whose drawing the caller does: prepaint computes a state from the bounds, paint draws.
template <typename S>
class Canvas final : public Element {
  public:
    using Prepaint = std::function<S(Bounds, Window&, App&)>;
    using Paint = std::function<void(Bounds, S&, Window&, App&)>;
    Canvas(Prepaint prepaint, Paint paint) : prepaint_(std::move(prepaint)), paint_(std::move(paint)) {}
    LayoutStyle style;

    Canvas&& size_full() && {
        style.width = style.height = percent(100);
        return std::move(*this);
    }
    Canvas&& absolute() && {
        style.position = Position::Absolute;
        style.inset = {px(0), px(0), px(0), px(0)};
        return std::move(*this);
    }
    Canvas&& with_style(LayoutStyle s) && {
        style = s;
        return std::move(*this);
    }

    // Its prepaint changes nothing outside it but through Window::prepaint_effect, so a kept subtree
    // around it can replay its last prepaint; without this, one that has a prepaint cannot.
    Canvas&& prepaint_replayable() && {
        replayable_ = true;
        return std::move(*this);
    }

    LayoutId request_layout(Window& window, App&) override { return window.request_layout(style, {}); }
    void prepaint(Bounds bounds, Window& window, App& app) override {
        bounds_ = bounds;
        if (!prepaint_) {
            state_.emplace();
            return;
        }
        if (!replayable_) window.prepaint_not_replayable();
        state_ = prepaint_(bounds, window, app);
    }
    void paint(Window& window, App& app) override { paint_(bounds_, *state_, window, app); }

  private:
    Prepaint prepaint_;  // none: its state is a default one
    Paint paint_;
    bool replayable_ = false;
    Bounds bounds_;
    std::optional<S> state_;
};

template <typename S>
Canvas<S> canvas(std::function<S(Bounds, Window&, App&)> prepaint,
                 std::function<void(Bounds, S&, Window&, App&)> paint) {
    return Canvas<S>(std::move(prepaint), std::move(paint));
}

enum class Corner : unsigned char { TopLeft, TopRight, BottomLeft, BottomRight };

// A layer laid out on its own and placed at a point (by default where it sits in its parent),
// with the chosen corner there, moved back inside the window when it would leave it.
class Anchored final : public Element {
  public:
    Anchored&& position(Point p) && {
        position_ = p;
        return std::move(*this);
    }
    Anchored&& anchor(Corner c) && {
        anchor_ = c;
        return std::move(*this);
    }
    Anchored&& offset(Point p) && {
        offset_ = p;
        return std::move(*this);
    }
    Anchored&& snap_to_window() && {
        snap_ = true;
        return std::move(*this);
    }
    template <IntoElement C>
    Anchored&& child(C&& c) && {
        child_ = into_any(std::forward<C>(c));
        return std::move(*this);
    }
    LayoutId request_layout(Window& window, App& app) override;
    void prepaint(Bounds bounds, Window& window, App& app) override;
    void paint(Window& window, App& app) override;

  private:
    std::optional<Point> position_;
    Corner anchor_ = Corner::TopLeft;
    Point offset_;
    bool snap_ = false;
    AnyElement child_;
    LayoutId child_layout_ = 0;
};

inline Anchored anchored() {
    return {};
}

// Draws its child after the whole tree, above it; higher priorities draw later.
class Deferred final : public Element {
  public:
    explicit Deferred(AnyElement child) : child_(std::move(child)) {}
    Deferred&& priority(int p) && {
        priority_ = p;
        return std::move(*this);
    }
    LayoutId request_layout(Window& window, App& app) override { return child_->request_layout(window, app); }
    void prepaint(Bounds bounds, Window& window, App&) override {
        window.defer_draw(child_.get(), bounds, priority_);
    }
    void paint(Window&, App&) override {}

  private:
    AnyElement child_;
    int priority_ = 0;
};

template <IntoElement C>
Deferred deferred(C&& child) {
    return Deferred(into_any(std::forward<C>(child)));
}

// Progress 0..1 to eased progress.
using Easing = std::function<float(float)>;
float linear(float t);
float ease_in_out(float t);

struct Animation {
    Duration duration = std::chrono::milliseconds(200);
    Easing easing = linear;
    bool repeat = false;
};

// Runs `animator(element, progress)` every frame until the animation ends; the start time is kept
// in element state under the id, so the same id plays once.
template <typename E>
class AnimationElement final : public Element {
  public:
    AnimationElement(ElementId id, E element, Animation animation, std::function<E(E, float)> animator)
        : id_(std::move(id)),
          element_(std::move(element)),
          animation_(std::move(animation)),
          animator_(std::move(animator)) {}

    AnyElement into_element() && { return std::make_unique<AnimationElement>(std::move(*this)); }

    LayoutId request_layout(Window& window, App& app) override {
        window.push_element_id(id_);
        struct Start {
            Instant at;
        };
        auto start = window.element_state<Start>(window.global_id(), [&] { return Start{app.now()}; });
        const auto elapsed = app.now() - start->at;
        float t = animation_.duration.count() > 0
                      ? static_cast<float>(elapsed.count()) / static_cast<float>(animation_.duration.count())
                      : 1.0f;
        if (animation_.repeat) {
            t = t - std::floor(t);
            window.request_animation_frame();
        } else if (t < 1) {
            window.request_animation_frame();
        }
        t = std::clamp(t, 0.0f, 1.0f);
        const float eased = animation_.easing ? animation_.easing(t) : t;
        child_ = into_any(animator_(std::move(element_), eased));
        const LayoutId id = child_->request_layout(window, app);
        window.pop_element_id();
        return id;
    }
    void prepaint(Bounds bounds, Window& window, App& app) override {
        window.push_element_id(id_);
        child_->prepaint(bounds, window, app);
        window.pop_element_id();
    }
    void paint(Window& window, App& app) override {
        window.push_element_id(id_);
        child_->paint(window, app);
        window.pop_element_id();
    }

  private:
    ElementId id_;
    E element_;
    Animation animation_;
    std::function<E(E, float)> animator_;
    AnyElement child_;
};

template <typename E>
AnimationElement<E> with_animation(ElementId id, E element, Animation animation,
                                   std::function<E(E, float)> animator) {
    return AnimationElement<E>(std::move(id), std::move(element), std::move(animation), std::move(animator));
}

}  // namespace gui

#include "gui/elements.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <cmath>
#include <map>

#include "gui/assets.hpp"

namespace gui {

namespace {

class Empty final : public Element {
  public:
    LayoutId request_layout(Window& window, App&) override {
        LayoutStyle style;
        style.display = Display::None;
        return window.request_layout(style, {});
    }
    void prepaint(Bounds, Window&, App&) override {}
    void paint(Window&, App&) override {}
};

// A view's element: renders the entity each frame and marks the window as showing it.
class ViewElement final : public Element {
  public:
    explicit ViewElement(AnyView view) : view_(std::move(view)) {}
    LayoutId request_layout(Window& window, App& app) override {
        window.mark_view_rendered(view_.entity_id());
        child_ = view_.render(window, app);
        window.push_element_id(ElementId(static_cast<std::int64_t>(view_.entity_id())));
        const LayoutId id = child_->request_layout(window, app);
        window.pop_element_id();
        return id;
    }
    void prepaint(Bounds bounds, Window& window, App& app) override {
        window.push_element_id(ElementId(static_cast<std::int64_t>(view_.entity_id())));
        child_->prepaint(bounds, window, app);
        window.pop_element_id();
    }
    void paint(Window& window, App& app) override {
        window.push_element_id(ElementId(static_cast<std::int64_t>(view_.entity_id())));
        child_->paint(window, app);
        window.pop_element_id();
    }

  private:
    AnyView view_;
    AnyElement child_;
};

}  // namespace

AnyElement empty() {
    return std::make_unique<Empty>();
}

AnyElement AnyView::into_element() const {
    return std::make_unique<ViewElement>(*this);
}

float linear(float t) {
    return t;
}
float ease_in_out(float t) {
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

std::shared_ptr<const Image> render_svg_mask(std::string_view bytes, int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->pixels.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (error) g_error_free(error);
    if (!ok) return nullptr;
    return image;
}

LayoutId Svg::request_layout(Window& window, App&) {
    return window.request_layout(style_, {});
}

void Svg::prepaint(Bounds bounds, Window&, App&) {
    bounds_ = bounds;
}

void Svg::paint(Window& window, App& app) {
    const int width = static_cast<int>(std::lround(bounds_.size.width));
    const int height = static_cast<int>(std::lround(bounds_.size.height));
    if (width <= 0 || height <= 0 || path_.empty() || !app.assets()) return;
    // Rendered masks are kept per window in element state keyed by path and size.
    struct Cache {
        std::map<std::tuple<std::string, int, int>, std::shared_ptr<const Image>> masks;
    };
    auto cache = window.element_state<Cache>("\x01svg-cache", [] { return Cache{}; });
    auto key = std::make_tuple(path_, width, height);
    auto it = cache->masks.find(key);
    if (it == cache->masks.end()) {
        std::shared_ptr<const Image> mask;
        if (auto bytes = app.assets()->load(path_)) mask = render_svg_mask(*bytes, width, height);
        it = cache->masks.emplace(std::move(key), std::move(mask)).first;
    }
    if (!it->second) return;
    window.paint_primitive(
        MonochromePicture{{bounds_.origin, {static_cast<float>(width), static_cast<float>(height)}},
                          it->second,
                          color_.value_or(window.text_style().color)});
}

LayoutId Img::request_layout(Window& window, App&) {
    return window.request_layout(style_, {});
}

void Img::prepaint(Bounds bounds, Window&, App&) {
    bounds_ = bounds;
}

void Img::paint(Window& window, App&) {
    if (!image_ || image_->width <= 0 || image_->height <= 0) return;
    Bounds target = bounds_;
    if (fit_ != ObjectFit::Fill) {
        const float sx = bounds_.size.width / image_->width;
        const float sy = bounds_.size.height / image_->height;
        const float scale = fit_ == ObjectFit::Contain ? std::min(sx, sy) : std::max(sx, sy);
        const Size size{image_->width * scale, image_->height * scale};
        target = {{bounds_.origin.x + (bounds_.size.width - size.width) / 2,
                   bounds_.origin.y + (bounds_.size.height - size.height) / 2},
                  size};
    }
    const bool clip = fit_ == ObjectFit::Cover || radii_ != Corners<float>{};
    if (clip) window.push_content_mask(bounds_, radii_);
    window.paint_primitive(ImagePrimitive{target, image_, {}});
    if (clip) window.pop_content_mask();
}

LayoutId Anchored::request_layout(Window& window, App& app) {
    child_layout_ = child_ ? child_->request_layout(window, app) : window.request_layout(LayoutStyle{}, {});
    window.request_detached_layout(child_layout_);
    LayoutStyle placeholder;
    placeholder.position = Position::Absolute;
    placeholder.width = placeholder.height = px(0);
    return window.request_layout(placeholder, {});
}

void Anchored::prepaint(Bounds bounds, Window& window, App& app) {
    if (!child_) return;
    const Size size = window.layout_bounds(child_layout_).size;
    Point at = (position_ ? *position_ : bounds.origin) + offset_;
    if (anchor_ == Corner::TopRight || anchor_ == Corner::BottomRight) at.x -= size.width;
    if (anchor_ == Corner::BottomLeft || anchor_ == Corner::BottomRight) at.y -= size.height;
    if (snap_) {
        const Size window_size = window.viewport_size();
        at.x = std::clamp(at.x, 0.0f, std::max(0.0f, window_size.width - size.width));
        at.y = std::clamp(at.y, 0.0f, std::max(0.0f, window_size.height - size.height));
    }
    child_->prepaint({at, size}, window, app);
}

void Anchored::paint(Window& window, App& app) {
    if (child_) child_->paint(window, app);
}

}  // namespace gui

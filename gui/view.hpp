#pragma once

#include <functional>
#include <memory>

#include "gui/app.hpp"
#include "gui/element.hpp"

namespace gui {

// An entity that renders: V has `AnyElement render(Window&, Context<V>&)`. The window redraws
// when a view it drew notifies.
class AnyView {
  public:
    AnyView() = default;
    template <typename V>
    AnyView(const Entity<V>& entity)
        : id_(entity.id()), render_([entity](Window& window, App& app) {
              return entity.update(app, [&](V& view, Context<V>& cx) { return view.render(window, cx); });
          }) {}

    EntityId entity_id() const { return id_; }
    explicit operator bool() const { return static_cast<bool>(render_); }
    AnyElement into_element() const;
    AnyElement render(Window& window, App& app) const { return render_(window, app); }

  private:
    EntityId id_ = 0;
    std::function<AnyElement(Window&, App&)> render_;
};

// A value rendered into elements once per frame: C has `AnyElement render(Window&, App&)` and is
// taken out of the element exactly once, in the layout request.
template <typename C>
class ComponentElement final : public Element {
  public:
    explicit ComponentElement(C value) : value_(std::move(value)) {}
    LayoutId request_layout(Window& window, App& app) override {
        if (!value_) base::fatal("a component element is laid out twice");
        C value = std::move(*value_);
        value_.reset();
        child_ = value.render(window, app);
        return child_->request_layout(window, app);
    }
    void prepaint(Bounds bounds, Window& window, App& app) override { child_->prepaint(bounds, window, app); }
    void paint(Window& window, App& app) override { child_->paint(window, app); }

  private:
    std::optional<C> value_;
    AnyElement child_;
};

template <typename C>
AnyElement component(C value) {
    return std::make_unique<ComponentElement<C>>(std::move(value));
}

}  // namespace gui

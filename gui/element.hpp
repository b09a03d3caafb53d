#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gui/element_id.hpp"
#include "gui/geometry.hpp"
#include "gui/layout_engine.hpp"

namespace gui {

class App;
class Window;

// The three phases of a frame: request a layout box, then prepaint (hitboxes, element state,
// hover) and paint (scene primitives, per-frame listeners) with the bounds the layout gave.
class Element {
  public:
    virtual ~Element() = default;
    virtual LayoutId request_layout(Window& window, App& app) = 0;
    virtual void prepaint(Bounds bounds, Window& window, App& app) = 0;
    virtual void paint(Window& window, App& app) = 0;
};

using AnyElement = std::unique_ptr<Element>;

// A value that becomes an element: an element itself, or anything with into_element().
template <typename T>
concept IntoElement = std::derived_from<std::remove_cvref_t<T>, Element> || requires(T&& t) {
    { std::forward<T>(t).into_element() } -> std::convertible_to<AnyElement>;
} || std::same_as<std::remove_cvref_t<T>, AnyElement>;

template <IntoElement T>
AnyElement into_any(T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::same_as<V, AnyElement>) {
        return std::move(value);
    } else if constexpr (requires { std::forward<T>(value).into_element(); }) {
        return std::forward<T>(value).into_element();
    } else {
        return std::make_unique<V>(std::forward<T>(value));
    }
}

// An element that draws nothing and takes no room.
AnyElement empty();

}  // namespace gui

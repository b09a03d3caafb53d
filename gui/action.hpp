#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace gui {

// An action type A has `static constexpr std::string_view action_name` ("shell::Quit"); actions
// with data also have `operator==`.
template <typename A>
concept ActionType = requires {
    { A::action_name } -> std::convertible_to<std::string_view>;
};

// An action of any type, as key bindings and menus hold it. Copies share the value; an action
// without data shares one static instance, so boxing it allocates nothing.
class BoxedAction {
  public:
    BoxedAction() = default;
    template <ActionType A>
    static BoxedAction of(A action);

    bool empty() const { return value_ == nullptr; }
    std::type_index type() const { return type_; }
    std::string_view name() const { return name_; }
    const void* data() const { return value_.get(); }
    template <typename A>
    const A* as() const {
        return type_ == typeid(A) ? static_cast<const A*>(value_.get()) : nullptr;
    }
    friend bool operator==(const BoxedAction& a, const BoxedAction& b) {
        return a.type_ == b.type_ && (a.value_ == b.value_ || (a.equal_ && a.equal_(a.data(), b.data())));
    }

  private:
    std::type_index type_ = typeid(void);
    std::string_view name_;
    std::shared_ptr<const void> value_;
    bool (*equal_)(const void*, const void*) = nullptr;
};

template <ActionType A>
BoxedAction BoxedAction::of(A action) {
    BoxedAction boxed;
    boxed.type_ = typeid(A);
    boxed.name_ = A::action_name;
    if constexpr (std::is_empty_v<A>) {
        static const A instance{};
        (void)action;
        boxed.value_ = std::shared_ptr<const void>(std::shared_ptr<const void>(), &instance);
        boxed.equal_ = [](const void*, const void*) { return true; };
    } else {
        boxed.value_ = std::make_shared<const A>(std::move(action));
        boxed.equal_ = [](const void* a, const void* b) {
            return *static_cast<const A*>(a) == *static_cast<const A*>(b);
        };
    }
    return boxed;
}

}  // namespace gui

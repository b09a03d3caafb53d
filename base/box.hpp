#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace base {

// A value kept on the heap so that a large, rarely present member does not widen the record that holds
// it. Copies are deep and comparison is by value. An empty box (default-made or moved from) reads as a
// default T and allocates only when first changed, so a moved-from box stays usable.
template <typename T>
class Box {
  public:
    Box() noexcept = default;
    Box(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit by design
    Box(const Box& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    Box(Box&& other) noexcept = default;
    Box& operator=(const Box& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    Box& operator=(Box&& other) noexcept = default;
    ~Box() = default;

    const T& get() const { return value_ ? *value_ : empty(); }
    T& get() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }
    const T& operator*() const { return get(); }
    T& operator*() { return get(); }
    const T* operator->() const { return &get(); }
    // Reads as the value it holds, so code that takes a `const T&` takes the box as it is.
    operator const T&() const { return get(); }  // NOLINT: implicit by design
    T* operator->() { return &get(); }

    friend bool operator==(const Box& a, const Box& b) { return a.value_ == b.value_ || a.get() == b.get(); }
    friend bool operator==(const Box& a, const T& b) { return a.get() == b; }

  private:
    static const T& empty() {
        static const T value{};
        return value;
    }

    std::unique_ptr<T> value_;
};

template <typename T>
class OptionalBox;

// A value an OptionalBox<T> takes as its content: anything a T is made from, but a box or "none".
template <typename U, typename T>
concept BoxContent =
    !std::is_same_v<std::remove_cvref_t<U>, OptionalBox<T>> &&
    !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && std::is_constructible_v<T, U&&>;

// An optional value kept on the heap, for a member that few records hold: it reads like a
// std::optional<T> but takes one pointer in the record. Copies are deep and comparison is by value.
template <typename T>
class OptionalBox {
  public:
    OptionalBox() noexcept = default;
    OptionalBox(std::nullopt_t) noexcept {}  // NOLINT: implicit by design
    template <BoxContent<T> U = T>
    OptionalBox(U&& value) : value_(std::make_unique<T>(std::forward<U>(value))) {}  // NOLINT: implicit
    OptionalBox(const std::optional<T>& value)  // NOLINT: implicit by design
        : value_(value ? std::make_unique<T>(*value) : nullptr) {}
    OptionalBox(const OptionalBox& other)
        : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    OptionalBox(OptionalBox&& other) noexcept = default;
    OptionalBox& operator=(const OptionalBox& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    OptionalBox& operator=(OptionalBox&& other) noexcept = default;
    OptionalBox& operator=(std::nullopt_t) noexcept {
        value_.reset();
        return *this;
    }
    template <BoxContent<T> U = T>
    OptionalBox& operator=(U&& value) {
        if (value_)
            *value_ = std::forward<U>(value);
        else
            value_ = std::make_unique<T>(std::forward<U>(value));
        return *this;
    }
    ~OptionalBox() = default;

    bool has_value() const noexcept { return value_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return value_.get(); }
    T* operator->() { return value_.get(); }
    template <typename... Args>
    T& emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void reset() noexcept { value_.reset(); }

    friend bool operator==(const OptionalBox& a, const OptionalBox& b) {
        if (!a.value_ || !b.value_) return !a.value_ && !b.value_;
        return a.value_ == b.value_ || *a.value_ == *b.value_;
    }
    friend bool operator==(const OptionalBox& a, std::nullopt_t) { return !a.value_; }
    friend bool operator==(const OptionalBox& a, const T& b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const OptionalBox& a, const std::optional<T>& b) {
        return a.value_ ? b.has_value() && *a.value_ == *b : !b.has_value();
    }

  private:
    std::unique_ptr<T> value_;
};

}  // namespace base

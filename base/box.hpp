#pragma once

#include <memory>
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

}  // namespace base

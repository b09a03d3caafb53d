#pragma once

#include <memory>
#include <utility>

namespace base {

// A shared immutable value, copied on the first write while anyone else still holds it,
// so a changed copy of a large record costs only what changed.
template <typename T>
class Cow {
  public:
    Cow() : value_(std::make_shared<T>()) {}
    Cow(T value) : value_(std::make_shared<T>(std::move(value))) {}  // NOLINT: implicit by design
    // Shares a value already held as const elsewhere, such as a buffer read from a file. It must not have
    // been created const: once this is its only holder, make_mut changes it in place.
    explicit Cow(std::shared_ptr<const T> shared)
        : value_(shared ? std::const_pointer_cast<T>(std::move(shared)) : std::make_shared<T>()) {}

    const T& get() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    // The only way to change the value: detaches from other holders first.
    T& make_mut() {
        if (value_.use_count() != 1) value_ = std::make_shared<T>(std::as_const(*value_));
        return *value_;
    }

    std::shared_ptr<const T> shared() const { return value_; }
    // Whether no one else holds the value, so that make_mut changes it in place.
    bool held_alone() const { return value_.use_count() == 1; }
    bool shares_with(const Cow& other) const { return value_ == other.value_; }

    friend bool operator==(const Cow& a, const Cow& b) {
        return a.value_ == b.value_ || *a.value_ == *b.value_;
    }

  private:
    std::shared_ptr<T> value_;
};

}  // namespace base

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace text_engine {

// A list that nearly every record of its kind leaves empty, such as a composed line's kept caret spans:
// one pointer wide, and nothing is allocated until it holds something. Copies are deep, as a vector's.
template <typename T>
class RareList {
  public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    RareList() = default;
    RareList(std::vector<T> items) { *this = std::move(items); }  // NOLINT: read as the vector it replaces
    RareList(const RareList& other)
        : items_(other.empty() ? nullptr : std::make_unique<std::vector<T>>(*other.items_)) {}
    RareList(RareList&&) noexcept = default;
    RareList& operator=(const RareList& other) {
        if (this != &other) *this = RareList(other);
        return *this;
    }
    RareList& operator=(RareList&&) noexcept = default;
    RareList& operator=(std::vector<T> items) {
        if (items.empty())
            items_.reset();
        else
            items_ = std::make_unique<std::vector<T>>(std::move(items));
        return *this;
    }

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return items_ ? items_->capacity() : 0; }
    T* begin() { return items_ ? items_->data() : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return begin() + size(); }
    T& operator[](std::size_t i) { return (*items_)[i]; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    T& back() { return items_->back(); }
    const T& back() const { return items_->back(); }

    void clear() { items_.reset(); }
    void push_back(T item) { held().push_back(std::move(item)); }
    template <typename It>
    void insert(const T* at, It first, It last) {
        if (first == last) return;
        const std::ptrdiff_t index = at - begin();
        std::vector<T>& items = held();
        items.insert(items.begin() + index, first, last);
    }

  private:
    std::vector<T>& held() {
        if (!items_) items_ = std::make_unique<std::vector<T>>();
        return *items_;
    }
    std::unique_ptr<std::vector<T>> items_;
};

}  // namespace text_engine

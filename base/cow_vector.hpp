#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "base/cow.hpp"
#include "base/fatal.hpp"

namespace base {

// A list kept in shared chunks of a few kilobytes, so a copy shares every chunk and a change copies only
// the chunk it touches. Reads look like a const std::vector; writes go through make_mut and the
// explicit list operations below.
template <typename T>
class CowVector {
    using Chunk = std::vector<T>;

  public:
    // Small records gather more to a chunk; a chunk stays near two kilobytes.
    static constexpr std::size_t chunk_size = std::max<std::size_t>(8, 2048 / sizeof(T));

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const CowVector* list, std::size_t index) : list_(list), index_(index) {}

        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        reference operator[](difference_type n) const { return (*list_)[offset(n)]; }

        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++index_;
            return before;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            auto before = *this;
            --index_;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = offset(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            index_ = offset(-n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

        std::size_t index() const { return index_; }

      private:
        std::size_t offset(difference_type n) const {
            return static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
        }

        const CowVector* list_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;

    // Write access to every element in turn, each chunk copied when first reached if it is shared.
    class MutRange {
      public:
        class iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            using pointer = T*;
            using reference = T&;

            iterator() = default;
            iterator(CowVector* list, std::size_t index) : list_(list), index_(index) {}
            T& operator*() const { return list_->make_mut(index_); }
            T* operator->() const { return &list_->make_mut(index_); }
            iterator& operator++() {
                ++index_;
                return *this;
            }
            iterator operator++(int) {
                auto before = *this;
                ++index_;
                return before;
            }
            friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }

          private:
            CowVector* list_ = nullptr;
            std::size_t index_ = 0;
        };

        explicit MutRange(CowVector& list) : list_(&list) {}
        iterator begin() const { return {list_, 0}; }
        iterator end() const { return {list_, list_->size()}; }

      private:
        CowVector* list_;
    };

    CowVector() = default;
    CowVector(std::vector<T> values) { append(std::move(values)); }  // NOLINT: implicit by design
    CowVector(std::initializer_list<T> values) { append(Chunk(values)); }
    CowVector(std::size_t count, const T& value) {
        for (std::size_t i = 0; i < count; ++i) push_back(value);
    }
    template <std::input_iterator It>
    CowVector(It first, It last) {
        for (; first != last; ++first) push_back(*first);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](std::size_t i) const { return chunks_[i / chunk_size].get()[i % chunk_size]; }
    const T& at(std::size_t i) const {
        if (i >= size_) fatal("a list is read only within its size");
        return (*this)[i];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The element at `i` for writing; only its chunk is copied, and only when another list shares it.
    T& make_mut(std::size_t i) { return chunks_[i / chunk_size].make_mut()[i % chunk_size]; }
    T& make_mut_front() { return make_mut(0); }
    T& make_mut_back() { return make_mut(size_ - 1); }
    MutRange make_mut_all() { return MutRange(*this); }

    void push_back(T value) { emplace_back(std::move(value)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        if (size_ % chunk_size == 0) {
            Chunk fresh;
            fresh.reserve(chunk_size);  // filled in place, never grown
            chunks_.emplace_back(std::move(fresh));
        }
        ++size_;
        return chunks_.back().make_mut().emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { resize_down(size_ - 1); }

    void clear() {
        chunks_.clear();
        size_ = 0;
    }
    void resize(std::size_t n) {
        if (n <= size_) return resize_down(n);
        while (size_ < n) emplace_back();
    }
    template <std::input_iterator It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    void reserve(std::size_t) {}  // chunks are allocated as the list grows

    // Inserts before `at`; the elements after it move, so their chunks are copied.
    const_iterator insert(const_iterator at, T value) {
        const std::size_t i = at.index();
        Chunk tail = take_tail(i);
        push_back(std::move(value));
        append(std::move(tail));
        return {this, i};
    }
    const_iterator insert(const_iterator at, std::size_t count, const T& value) {
        const std::size_t i = at.index();
        Chunk tail = take_tail(i);
        for (std::size_t k = 0; k < count; ++k) push_back(value);
        append(std::move(tail));
        return {this, i};
    }
    template <std::input_iterator It>
    const_iterator insert(const_iterator at, It first, It last) {
        const std::size_t i = at.index();
        Chunk tail = take_tail(i);
        for (; first != last; ++first) push_back(*first);
        append(std::move(tail));
        return {this, i};
    }
    const_iterator erase(const_iterator at) { return erase(at, at + 1); }
    const_iterator erase(const_iterator first, const_iterator last) {
        const std::size_t i = first.index();
        const std::size_t count = last.index() - i;
        if (count == 0) return first;
        Chunk tail = take_tail(i);
        append(Chunk(std::make_move_iterator(tail.begin() + static_cast<std::ptrdiff_t>(count)),
                     std::make_move_iterator(tail.end())));
        return {this, i};
    }
    // Removes the elements `keep_out` selects, copying only the chunks from the first removed on.
    template <typename Pred>
    std::size_t erase_if(Pred&& keep_out) {
        const auto first = std::find_if(begin(), end(), keep_out);
        if (first == end()) return 0;
        Chunk tail = take_tail(first.index());
        const std::size_t before = size_ + tail.size();
        std::erase_if(tail, keep_out);
        append(std::move(tail));
        return before - size_;
    }

    std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

    // Lists holding the same chunks compare those at once.
    friend bool operator==(const CowVector& a, const CowVector& b) {
        return a.size_ == b.size_ && a.chunks_ == b.chunks_;
    }

  private:
    void append(Chunk values) {
        for (auto& value : values) push_back(std::move(value));
    }

    // Cuts the list to `n` elements, handing back the rest (shared chunks are copied first).
    Chunk take_tail(std::size_t n) {
        Chunk tail;
        tail.reserve(size_ - n);
        for (std::size_t c = n / chunk_size; c < chunks_.size(); ++c) {
            const std::size_t from = c == n / chunk_size ? n % chunk_size : 0;
            Chunk& own = chunks_[c].make_mut();
            std::move(own.begin() + static_cast<std::ptrdiff_t>(from), own.end(), std::back_inserter(tail));
        }
        resize_down(n);
        return tail;
    }

    void resize_down(std::size_t n) {
        const std::size_t keep = (n + chunk_size - 1) / chunk_size;
        chunks_.resize(keep);
        if (n % chunk_size != 0) chunks_.back().make_mut().resize(n % chunk_size);
        size_ = n;
    }

    std::vector<Cow<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace base

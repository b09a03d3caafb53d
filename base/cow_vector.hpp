#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/cow.hpp"
#include "base/fatal.hpp"

namespace base {

// Elements two lists hold in the very same chunk objects: where they start in each, and how many.
struct SharedRun {
    std::size_t at_a = 0;
    std::size_t at_b = 0;
    std::size_t count = 0;
    friend bool operator==(const SharedRun&, const SharedRun&) = default;
};

// For each of `na` ids from `id_a`, the index of the same id among `nb` from `id_b`, or -1 (npos). Matches
// keep their order in both, as insertions and removals leave the chunks around them in place.
template <typename IdA, typename IdB>
std::vector<std::size_t> matching_in_order(std::size_t na, std::size_t nb, IdA&& id_a, IdB&& id_b) {
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> out(na, none);
    std::size_t front = 0;
    while (front < na && front < nb && id_a(front) == id_b(front)) {
        out[front] = front;
        ++front;
    }
    std::size_t end_a = na;
    std::size_t end_b = nb;
    while (end_a > front && end_b > front && id_a(end_a - 1) == id_b(end_b - 1)) out[--end_a] = --end_b;
    if (end_a == front || end_b == front) return out;
    // Between the shared front and back, which is short after one edit, ids are looked up.
    std::unordered_map<const void*, std::size_t> in_b;
    for (std::size_t cb = front; cb < end_b; ++cb) in_b.emplace(id_b(cb), cb);
    std::size_t next_b = front;
    for (std::size_t ca = front; ca < end_a; ++ca) {
        const auto found = in_b.find(id_a(ca));
        if (found == in_b.end() || found->second < next_b) continue;
        out[ca] = found->second;
        next_b = found->second + 1;
    }
    return out;
}

// A list kept in shared chunks of a few kilobytes, so a copy shares every chunk and a change copies only
// the chunk it touches. Chunks vary in size: an insertion or removal rebuilds the chunk it falls in, and
// every later chunk stays shared, only moved to new indices. Reads look like a const std::vector; writes
// go through make_mut and the explicit list operations below.
template <typename T>
class CowVector {
    using Chunk = std::vector<T>;

  public:
    // Small records gather more to a chunk; a chunk stays near two kilobytes.
    static constexpr std::size_t chunk_size = std::max<std::size_t>(8, 2048 / sizeof(T));
    // A chunk grown past the largest is cut in two; one shrunk under the smallest joins its neighbour
    // (the last chunk, which push_back fills, may hold fewer).
    static constexpr std::size_t largest_chunk = 2 * chunk_size;
    static constexpr std::size_t smallest_chunk = chunk_size / 2;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const CowVector* list, std::size_t index) : list_(list), index_(index) { locate(); }

        reference operator*() const { return list_->chunks_[chunk_].get()[index_ - begin_]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return (*list_)[offset(n)]; }

        const_iterator& operator++() {
            if (++index_ == end_ && chunk_ < list_->chunks_.size()) {
                ++chunk_;
                begin_ = end_;
                if (chunk_ < list_->chunks_.size()) end_ = list_->index_->starts[chunk_ + 1];
            }
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--() {
            if (index_ == begin_ && chunk_ > 0) {
                --chunk_;
                end_ = begin_;
                begin_ = list_->index_->starts[chunk_];
            }
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            auto before = *this;
            --*this;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = offset(n);
            if (index_ < begin_ || index_ >= end_) locate();
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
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
        // The chunk holding the element, so that each step after costs no search; past the end, none.
        void locate() {
            if (list_ == nullptr) return;
            if (index_ >= list_->size_) {
                chunk_ = list_->chunks_.size();
                begin_ = end_ = list_->size_;
                return;
            }
            chunk_ = list_->chunk_of(index_);
            begin_ = list_->index_->starts[chunk_];
            end_ = list_->index_->starts[chunk_ + 1];
        }

        const CowVector* list_ = nullptr;
        std::size_t index_ = 0;
        std::size_t chunk_ = 0;
        std::size_t begin_ = 0;  // the elements of that chunk
        std::size_t end_ = 0;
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

    const T& operator[](std::size_t i) const {
        const std::size_t c = chunk_of(i);
        return chunks_[c].get()[i - index_->starts[c]];
    }
    const T& at(std::size_t i) const {
        if (i >= size_) fatal("a list is read only within its size");
        return (*this)[i];
    }
    const T& front() const { return chunks_.front().get().front(); }
    const T& back() const { return chunks_.back().get().back(); }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The chunks as they stand, for code that keeps something by chunk: the elements of each (their
    // address tells a chunk shared with another list) and the index of its first element.
    std::size_t chunk_count() const { return chunks_.size(); }
    std::span<const T> chunk(std::size_t c) const { return chunks_[c].get(); }
    std::size_t chunk_begin(std::size_t c) const { return c == 0 ? 0 : index_->starts[c]; }
    // What tells chunk `c` apart from every other chunk object, read from the list's own table: finding the
    // chunks two lists share this way touches none of them.
    const void* chunk_id(std::size_t c) const { return &chunks_[c].get(); }
    // Chunk `c` held apart from the list; while it is, its id stays its own and nobody changes it in place.
    std::shared_ptr<const std::vector<T>> chunk_held(std::size_t c) const { return chunks_[c].shared(); }
    // The chunk holding element `i`, found without a search: every chunk but the last holds at least
    // `smallest_chunk` elements, so the chunk holding each multiple of it leaves at most a step or two.
    std::size_t chunk_of(std::size_t i) const {
        const Index& index = *index_;
        std::size_t c = index.by_step[i / smallest_chunk];
        while (index.starts[c + 1] <= i) ++c;
        return c;
    }

    // The element at `i` for writing; only its chunk is copied, and only when another list shares it.
    T& make_mut(std::size_t i) {
        const std::size_t c = chunk_of(i);
        return chunks_[c].make_mut()[i - index_->starts[c]];
    }
    T& make_mut_front() { return chunks_.front().make_mut().front(); }
    T& make_mut_back() { return chunks_.back().make_mut().back(); }
    MutRange make_mut_all() { return MutRange(*this); }

    void push_back(T value) { emplace_back(std::move(value)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        Index& index = index_mut();
        if (chunks_.empty() || chunks_.back()->size() >= chunk_size) {
            Chunk fresh;
            fresh.reserve(chunk_size);  // filled in place, never grown
            chunks_.emplace_back(std::move(fresh));
            index.starts.push_back(size_);
        }
        T& added = chunks_.back().make_mut().emplace_back(std::forward<Args>(args)...);
        if (size_ % smallest_chunk == 0)
            index.by_step.push_back(static_cast<std::uint32_t>(chunks_.size() - 1));
        index.starts.back() = ++size_;
        return added;
    }
    void pop_back() { resize_down(size_ - 1); }

    void clear() {
        chunks_.clear();
        index_.reset();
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

    // Inserts before `at`; only the chunk the elements go into is copied and, grown too large, cut.
    const_iterator insert(const_iterator at, T value) {
        Chunk one;
        one.push_back(std::move(value));
        return insert_chunk(at.index(), std::move(one));
    }
    const_iterator insert(const_iterator at, std::size_t count, const T& value) {
        return insert_chunk(at.index(), Chunk(count, value));
    }
    template <std::input_iterator It>
    const_iterator insert(const_iterator at, It first, It last) {
        return insert_chunk(at.index(), Chunk(first, last));
    }
    const_iterator erase(const_iterator at) { return erase(at, at + 1); }
    // Rebuilds only the chunks holding the first and the last element removed (dropping those between),
    // and the next one too when what is left of them is too small to stand alone.
    const_iterator erase(const_iterator first, const_iterator last) {
        const std::size_t i = first.index();
        const std::size_t j = last.index();
        if (i == j) return {this, i};
        const std::size_t c0 = chunk_of(i);
        std::size_t c1 = chunk_of(j - 1) + 1;
        Chunk left = take(c0, 0, i - chunk_begin(c0));
        Chunk right = take(c1 - 1, j - chunk_begin(c1 - 1), chunk_begin(c1) - chunk_begin(c1 - 1));
        std::move(right.begin(), right.end(), std::back_inserter(left));
        if (!left.empty() && left.size() < smallest_chunk && c1 < chunks_.size()) {
            Chunk next = take(c1, 0, chunk_begin(c1 + 1) - chunk_begin(c1));
            std::move(next.begin(), next.end(), std::back_inserter(left));
            ++c1;
        }
        replace_chunks(c0, c1, cut(std::move(left)));
        return {this, i};
    }
    // Removes the elements `keep_out` selects; chunks holding none of them stay shared.
    template <typename Pred>
    std::size_t erase_if(Pred&& keep_out) {
        const auto found = std::find_if(begin(), end(), keep_out);
        if (found == end()) return 0;
        const std::size_t before = size_;
        const std::size_t from = chunk_of(found.index());
        std::vector<Cow<Chunk>> kept;
        Chunk pending;  // elements left of rebuilt chunks, too few yet to stand alone
        for (std::size_t c = from; c < chunks_.size(); ++c) {
            const Chunk& elements = chunks_[c].get();
            if (pending.empty() && std::none_of(elements.begin(), elements.end(), keep_out)) {
                kept.push_back(std::move(chunks_[c]));
                continue;
            }
            for (T& element : take(c, 0, elements.size()))
                if (!keep_out(std::as_const(element))) pending.push_back(std::move(element));
            if (pending.size() < smallest_chunk) continue;
            for (Chunk& piece : cut(std::move(pending))) kept.emplace_back(std::move(piece));
            pending.clear();
        }
        // Fewer at the end may stand as the last chunk.
        if (!pending.empty()) kept.emplace_back(std::move(pending));
        replace_chunks(from, chunks_.size(), std::move(kept));
        return before - size_;
    }

    std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

    // Chunks both lists hold at the same place compare at once; the rest element by element, however
    // each list happens to be cut.
    friend bool operator==(const CowVector& a, const CowVector& b) {
        if (a.size_ != b.size_) return false;
        if (a.index_ == b.index_ ||
            (a.chunks_.size() == b.chunks_.size() && a.index_->starts == b.index_->starts))
            return std::equal(a.chunks_.begin(), a.chunks_.end(), b.chunks_.begin());
        std::size_t ca = 0;
        std::size_t cb = 0;
        std::size_t i = 0;
        while (i < a.size_) {
            const std::size_t end_a = a.index_->starts[ca + 1];
            const std::size_t end_b = b.index_->starts[cb + 1];
            const std::size_t end = std::min(end_a, end_b);
            const bool aligned = a.chunk_begin(ca) == i && b.chunk_begin(cb) == i;
            if (!(aligned && a.chunks_[ca].shares_with(b.chunks_[cb]))) {
                const auto from_a =
                    a.chunks_[ca]->begin() + static_cast<std::ptrdiff_t>(i - a.chunk_begin(ca));
                const auto from_b =
                    b.chunks_[cb]->begin() + static_cast<std::ptrdiff_t>(i - b.chunk_begin(cb));
                if (!std::equal(from_a, from_a + static_cast<std::ptrdiff_t>(end - i), from_b)) return false;
            }
            i = end;
            ca += end_a == end;
            cb += end_b == end;
        }
        return true;
    }

    // For each chunk of `a`, the index of the same chunk object in `b`, or npos. Matches keep their order
    // in both lists, as insertions and removals leave the chunks around them in place.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    friend std::vector<std::size_t> matching_chunks(const CowVector& a, const CowVector& b) {
        return matching_in_order(
            a.chunks_.size(), b.chunks_.size(), [&](std::size_t c) { return a.chunk_id(c); },
            [&](std::size_t c) { return b.chunk_id(c); });
    }

    // The elements `a` holds in chunks that `b` holds too, in order, runs of adjacent chunks joined.
    friend std::vector<SharedRun> shared_runs(const CowVector& a, const CowVector& b) {
        std::vector<SharedRun> runs;
        const std::vector<std::size_t> matches = matching_chunks(a, b);
        for (std::size_t ca = 0; ca < matches.size(); ++ca) {
            if (matches[ca] == npos) continue;
            // Sizes come from the index, which is one array: reading each chunk's own would touch every
            // chunk of a long list.
            const SharedRun run{a.chunk_begin(ca), b.chunk_begin(matches[ca]),
                                a.chunk_begin(ca + 1) - a.chunk_begin(ca)};
            if (!runs.empty() && runs.back().at_a + runs.back().count == run.at_a &&
                runs.back().at_b + runs.back().count == run.at_b)
                runs.back().count += run.count;
            else
                runs.push_back(run);
        }
        return runs;
    }

  private:
    // Where each chunk starts, and which chunk holds every `smallest_chunk`-th element; shared by copies
    // until one of them inserts or removes.
    struct Index {
        std::vector<std::size_t> starts{0};  // the first element of each chunk, then the size
        std::vector<std::uint32_t> by_step;  // the chunk holding element k * smallest_chunk
    };

    Index& index_mut() {
        if (!index_)
            index_ = std::make_shared<Index>();
        else if (index_.use_count() != 1)
            index_ = std::make_shared<Index>(*index_);
        return *index_;
    }

    void append(Chunk values) {
        for (auto& value : values) push_back(std::move(value));
    }

    // Elements [from, to) of chunk c, moved out when this list alone holds it.
    Chunk take(std::size_t c, std::size_t from, std::size_t to) {
        const auto first = static_cast<std::ptrdiff_t>(from);
        const auto last = static_cast<std::ptrdiff_t>(to);
        if (chunks_[c].shared().use_count() > 2) {  // counting the copy `shared` just made
            const Chunk& elements = chunks_[c].get();
            return Chunk(elements.begin() + first, elements.begin() + last);
        }
        Chunk& elements = chunks_[c].make_mut();
        return Chunk(std::make_move_iterator(elements.begin() + first),
                     std::make_move_iterator(elements.begin() + last));
    }

    // Elements cut into chunks of a size between chunk_size and largest_chunk, or one chunk when they
    // are no more than that.
    static std::vector<Chunk> cut(Chunk elements) {
        std::vector<Chunk> pieces;
        if (elements.empty()) return pieces;
        if (elements.size() <= largest_chunk) {
            pieces.push_back(std::move(elements));
            return pieces;
        }
        const std::size_t count = elements.size() / chunk_size;
        std::size_t from = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t to = elements.size() * (k + 1) / count;
            pieces.emplace_back(std::make_move_iterator(elements.begin() + static_cast<std::ptrdiff_t>(from)),
                                std::make_move_iterator(elements.begin() + static_cast<std::ptrdiff_t>(to)));
            from = to;
        }
        return pieces;
    }

    const_iterator insert_chunk(std::size_t i, Chunk values) {
        if (values.empty()) return {this, i};
        if (chunks_.empty()) {
            replace_chunks(0, 0, cut(std::move(values)));
            return {this, i};
        }
        // At the end, the elements join the last chunk.
        const std::size_t c = i == size_ ? chunks_.size() - 1 : chunk_of(i);
        const std::size_t begin = chunk_begin(c);
        const std::size_t end = index_->starts[c + 1];
        Chunk grown = take(c, 0, i - begin);
        std::move(values.begin(), values.end(), std::back_inserter(grown));
        Chunk rest = take(c, i - begin, end - begin);
        std::move(rest.begin(), rest.end(), std::back_inserter(grown));
        replace_chunks(c, c + 1, cut(std::move(grown)));
        return {this, i};
    }

    void replace_chunks(std::size_t first, std::size_t last, std::vector<Chunk> pieces) {
        std::vector<Cow<Chunk>> shared;
        shared.reserve(pieces.size());
        for (Chunk& piece : pieces) shared.emplace_back(std::move(piece));
        replace_chunks(first, last, std::move(shared));
    }

    // Chunks [first, last) give way to `fresh`; the starts of the chunks after shift by the change in
    // size, without reading them.
    void replace_chunks(std::size_t first, std::size_t last, std::vector<Cow<Chunk>> fresh) {
        Index& index = index_mut();
        const std::size_t begin = index.starts[first];
        const std::size_t old_end = index.starts[last];
        std::vector<std::size_t> starts;
        starts.reserve(fresh.size());
        std::size_t at = begin;
        for (const Cow<Chunk>& piece : fresh) {
            starts.push_back(at);
            at += piece->size();
        }
        const auto shift = static_cast<std::ptrdiff_t>(at) - static_cast<std::ptrdiff_t>(old_end);
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                      chunks_.begin() + static_cast<std::ptrdiff_t>(last));
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                       std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        index.starts.erase(index.starts.begin() + static_cast<std::ptrdiff_t>(first),
                           index.starts.begin() + static_cast<std::ptrdiff_t>(last));
        index.starts.insert(index.starts.begin() + static_cast<std::ptrdiff_t>(first), starts.begin(),
                            starts.end());
        for (std::size_t c = first + starts.size(); c < index.starts.size(); ++c)
            index.starts[c] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index.starts[c]) + shift);
        size_ = index.starts.back();
        reindex_steps(begin / smallest_chunk);
    }

    // The chunk of every step from step `from` on.
    void reindex_steps(std::size_t from) {
        Index& index = *index_;
        index.by_step.resize((size_ + smallest_chunk - 1) / smallest_chunk);
        std::size_t c = 0;
        if (from < index.by_step.size() && from > 0) c = index.by_step[from - 1];
        for (std::size_t k = from; k < index.by_step.size(); ++k) {
            while (index.starts[c + 1] <= k * smallest_chunk) ++c;
            index.by_step[k] = static_cast<std::uint32_t>(c);
        }
        if (size_ == 0) clear();
    }

    void resize_down(std::size_t n) {
        if (n == 0) return clear();
        if (n == size_) return;
        const std::size_t c = chunk_of(n - 1);
        chunks_.resize(c + 1);
        chunks_.back().make_mut().resize(n - chunk_begin(c));
        Index& index = index_mut();
        index.starts.resize(c + 2);
        index.starts.back() = n;
        index.by_step.resize((n + smallest_chunk - 1) / smallest_chunk);
        size_ = n;
    }

    std::vector<Cow<Chunk>> chunks_;
    std::shared_ptr<Index> index_;  // none while the list is empty
    std::size_t size_ = 0;
};

}  // namespace base

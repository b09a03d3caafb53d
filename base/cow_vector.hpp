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
//
// The chunks' handles are kept in groups, and the list holds a table of groups: a copy shares the table,
// and a write copies the table and the one group it falls in. Neither a copy nor a write after one steps
// through every chunk's count of holders, each on a cache line of its own. Reads go through the table's
// plain array of the chunks.
template <typename T>
class CowVector {
    using Chunk = std::vector<T>;
    using Handle = Cow<Chunk>;
    using Group = std::vector<Handle>;
    struct Table {
        std::vector<std::shared_ptr<Group>> groups;
        std::vector<const Chunk*> chunks;  // each chunk, as its group's handle holds it
    };
    // Where a chunk's handle is: its group in the table, and its place in that group.
    struct Place {
        std::uint32_t group = 0;
        std::uint32_t slot = 0;
    };

  public:
    // Small records gather more to a chunk; a chunk stays near two kilobytes.
    static constexpr std::size_t chunk_size = std::max<std::size_t>(8, 2048 / sizeof(T));
    // A chunk grown past the largest is cut in two; one shrunk under the smallest joins its neighbour
    // (the last chunk, which push_back fills, may hold fewer).
    static constexpr std::size_t largest_chunk = 2 * chunk_size;
    static constexpr std::size_t smallest_chunk = chunk_size / 2;
    // Groups of chunks are cut and joined the same way: a group grown by push_back is closed at
    // group_size chunks.
    static constexpr std::size_t group_size = 32;
    static constexpr std::size_t largest_group = 2 * group_size;
    static constexpr std::size_t smallest_group = group_size / 2;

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

        reference operator*() const { return (*list_->table_->chunks[chunk_])[index_ - begin_]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return (*list_)[offset(n)]; }

        const_iterator& operator++() {
            if (++index_ == end_ && chunk_ < list_->chunk_count()) {
                ++chunk_;
                begin_ = end_;
                if (chunk_ < list_->chunk_count()) end_ = list_->index_->starts[chunk_ + 1];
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
                chunk_ = list_->chunk_count();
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
        return (*table_->chunks[c])[i - index_->starts[c]];
    }
    const T& at(std::size_t i) const {
        if (i >= size_) fatal("a list is read only within its size");
        return (*this)[i];
    }
    const T& front() const { return table_->chunks.front()->front(); }
    const T& back() const { return table_->chunks.back()->back(); }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The chunks as they stand, for code that keeps something by chunk: the elements of each (their
    // address tells a chunk shared with another list) and the index of its first element.
    std::size_t chunk_count() const { return table_ ? table_->chunks.size() : 0; }
    std::span<const T> chunk(std::size_t c) const { return *table_->chunks[c]; }
    std::size_t chunk_begin(std::size_t c) const { return c == 0 ? 0 : index_->starts[c]; }
    // What tells chunk `c` apart from every other chunk object, read from the list's own table: finding the
    // chunks two lists share this way touches none of them.
    const void* chunk_id(std::size_t c) const { return table_->chunks[c]; }
    // Chunk `c` held apart from the list; while it is, its id stays its own and nobody changes it in place.
    std::shared_ptr<const std::vector<T>> chunk_held(std::size_t c) const { return handle(c).shared(); }
    // Chunk c's group: `count` chunks from `first`, whose handles copies share, or copy, as one. The same
    // id at the same first chunk is the same chunks, as long as the group is held (group_held): until
    // then no list changes it in place.
    struct ChunkGroup {
        const void* id = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    ChunkGroup chunk_group(std::size_t c) const {
        const Place p = index_->places[c];
        const Group& group = *table_->groups[p.group];
        return {&group, c - p.slot, group.size()};
    }
    std::shared_ptr<const void> group_held(std::size_t c) const {
        return table_->groups[index_->places[c].group];
    }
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
        return chunk_mut(c)[i - index_->starts[c]];
    }
    T& make_mut_front() { return chunk_mut(0).front(); }
    T& make_mut_back() { return chunk_mut(chunk_count() - 1).back(); }
    MutRange make_mut_all() { return MutRange(*this); }

    void push_back(T value) { emplace_back(std::move(value)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        Index& index = index_mut();
        Table& table = table_mut();
        if (table.chunks.empty() || table.chunks.back()->size() >= chunk_size) {
            // The last chunk is the last of the last group.
            if (table.chunks.empty() || index.places.back().slot + 1 >= group_size)
                table.groups.push_back(std::make_shared<Group>());
            Group& group = group_mut(table.groups.size() - 1);
            index.places.push_back({static_cast<std::uint32_t>(table.groups.size() - 1),
                                    static_cast<std::uint32_t>(group.size())});
            Chunk fresh;
            fresh.reserve(chunk_size);  // filled in place, never grown
            group.emplace_back(std::move(fresh));
            table.chunks.push_back(&group.back().get());
            index.starts.push_back(size_);
        }
        const std::size_t last = table.chunks.size() - 1;
        T& added = chunk_mut(last).emplace_back(std::forward<Args>(args)...);
        if (size_ % smallest_chunk == 0) index.by_step.push_back(static_cast<std::uint32_t>(last));
        index.starts.back() = ++size_;
        return added;
    }
    // Appends `values`, which mostly become a chunk of their own as they are: a long run built a chunk at
    // a time costs no step per element. The last chunk is filled up first, so that every chunk but the
    // last still holds at least `smallest_chunk`.
    void append_chunk(Chunk values) {
        if (values.empty()) return;
        const std::size_t last = chunk_count() == 0 ? chunk_size : table_->chunks.back()->size();
        const std::size_t from = std::min(values.size(), chunk_size - std::min(last, chunk_size));
        if (from > 0) {
            for (std::size_t i = 0; i < from; ++i) emplace_back(std::move(values[i]));
            if (from == values.size()) return;
            values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(from));
        }
        if (values.size() > largest_chunk) {
            for (Chunk& piece : cut(std::move(values))) append_whole_chunk(std::move(piece));
            return;
        }
        append_whole_chunk(std::move(values));
    }
    void pop_back() { resize_down(size_ - 1); }

    void clear() {
        table_.reset();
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
        if (!left.empty() && left.size() < smallest_chunk && c1 < chunk_count()) {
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
        const std::size_t count = chunk_count();
        std::vector<Handle> kept;
        Chunk pending;  // elements left of rebuilt chunks, too few yet to stand alone
        for (std::size_t c = from; c < count; ++c) {
            const Chunk& elements = handle(c).get();
            if (pending.empty() && std::none_of(elements.begin(), elements.end(), keep_out)) {
                kept.push_back(handle(c));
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
        replace_chunks(from, count, std::move(kept));
        return before - size_;
    }

    std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

    // Chunks both lists hold at the same place compare at once; the rest element by element, however
    // each list happens to be cut.
    friend bool operator==(const CowVector& a, const CowVector& b) {
        if (a.size_ != b.size_) return false;
        if (a.size_ == 0 || a.table_ == b.table_) return true;
        if (a.index_ == b.index_) {  // cut alike into chunks and groups
            const auto& groups_a = a.table_->groups;
            const auto& groups_b = b.table_->groups;
            for (std::size_t g = 0; g < groups_a.size(); ++g)
                if (groups_a[g] != groups_b[g] && *groups_a[g] != *groups_b[g]) return false;
            return true;
        }
        if (a.chunk_count() == b.chunk_count() && a.index_->starts == b.index_->starts) {
            for (std::size_t c = 0; c < a.chunk_count(); ++c)
                if (a.handle(c) != b.handle(c)) return false;
            return true;
        }
        std::size_t ca = 0;
        std::size_t cb = 0;
        std::size_t i = 0;
        while (i < a.size_) {
            const std::size_t end_a = a.index_->starts[ca + 1];
            const std::size_t end_b = b.index_->starts[cb + 1];
            const std::size_t end = std::min(end_a, end_b);
            const bool aligned = a.chunk_begin(ca) == i && b.chunk_begin(cb) == i;
            if (!(aligned && a.chunk_id(ca) == b.chunk_id(cb))) {
                const auto from_a =
                    a.table_->chunks[ca]->begin() + static_cast<std::ptrdiff_t>(i - a.chunk_begin(ca));
                const auto from_b =
                    b.table_->chunks[cb]->begin() + static_cast<std::ptrdiff_t>(i - b.chunk_begin(cb));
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
            a.chunk_count(), b.chunk_count(), [&](std::size_t c) { return a.chunk_id(c); },
            [&](std::size_t c) { return b.chunk_id(c); });
    }

    // How many chunks from the front the two hold at the same index, the same chunk objects; groups both
    // hold are passed at a compare each.
    friend std::size_t same_front_chunks(const CowVector& a, const CowVector& b) {
        const std::size_t count = std::min(a.chunk_count(), b.chunk_count());
        if (a.table_ == b.table_) return count;
        std::size_t c = 0;
        while (c < count) {
            const Place pa = a.index_->places[c];
            const Place pb = b.index_->places[c];
            const std::shared_ptr<Group>& ga = a.table_->groups[pa.group];
            if (pa.slot == 0 && pb.slot == 0 && ga == b.table_->groups[pb.group])
                c += ga->size();
            else if (a.chunk_id(c) == b.chunk_id(c))
                ++c;
            else
                break;
        }
        return c;
    }
    // Likewise from the back, counted from each one's last chunk.
    friend std::size_t same_back_chunks(const CowVector& a, const CowVector& b) {
        const std::size_t na = a.chunk_count();
        const std::size_t nb = b.chunk_count();
        if (a.table_ == b.table_) return na;
        std::size_t k = 0;
        while (k < na && k < nb) {
            const Place pa = a.index_->places[na - 1 - k];
            const Place pb = b.index_->places[nb - 1 - k];
            const std::shared_ptr<Group>& ga = a.table_->groups[pa.group];
            if (pa.slot + 1 == ga->size() && ga == b.table_->groups[pb.group] && pb.slot == pa.slot)
                k += ga->size();
            else if (a.chunk_id(na - 1 - k) == b.chunk_id(nb - 1 - k))
                ++k;
            else
                break;
        }
        return k;
    }

    // The elements `a` holds in chunks that `b` holds too, in order, runs of adjacent chunks joined. The
    // chunks alike at the front and the back are found a group at a time; only those between, few after
    // an edit, are matched one by one, so a long list with one edit costs its groups, not its chunks.
    friend std::vector<SharedRun> shared_runs(const CowVector& a, const CowVector& b) {
        std::vector<SharedRun> runs;
        const auto add = [&](std::size_t at_a, std::size_t at_b, std::size_t count) {
            if (count == 0) return;
            if (!runs.empty() && runs.back().at_a + runs.back().count == at_a &&
                runs.back().at_b + runs.back().count == at_b)
                runs.back().count += count;
            else
                runs.push_back({at_a, at_b, count});
        };
        const std::size_t na = a.chunk_count();
        const std::size_t nb = b.chunk_count();
        const std::size_t front = same_front_chunks(a, b);
        const std::size_t back = std::min({same_back_chunks(a, b), na - front, nb - front});
        add(0, 0, a.chunk_begin(front));
        const std::vector<std::size_t> between = matching_in_order(
            na - back - front, nb - back - front, [&](std::size_t c) { return a.chunk_id(front + c); },
            [&](std::size_t c) { return b.chunk_id(front + c); });
        for (std::size_t k = 0; k < between.size(); ++k) {
            if (between[k] == npos) continue;
            // Sizes come from the index, which is one array: reading each chunk's own would touch every
            // chunk of a long list.
            const std::size_t ca = front + k;
            add(a.chunk_begin(ca), b.chunk_begin(front + between[k]), a.chunk_begin(ca + 1) - a.chunk_begin(ca));
        }
        add(a.chunk_begin(na - back), b.chunk_begin(nb - back), a.size() - a.chunk_begin(na - back));
        return runs;
    }

  private:
    // Where each chunk starts, which chunk holds every `smallest_chunk`-th element, and where each chunk's
    // handle is; shared by copies until one of them inserts or removes.
    struct Index {
        std::vector<std::size_t> starts{0};  // the first element of each chunk, then the size
        std::vector<std::uint32_t> by_step;  // the chunk holding element k * smallest_chunk
        std::vector<Place> places;           // one for each chunk
    };

    const Handle& handle(std::size_t c) const {
        const Place p = index_->places[c];
        return (*table_->groups[p.group])[p.slot];
    }

    Index& index_mut() {
        if (!index_)
            index_ = std::make_shared<Index>();
        else if (index_.use_count() != 1)
            index_ = std::make_shared<Index>(*index_);
        return *index_;
    }
    // The table, the list's own; its groups may still be shared.
    Table& table_mut() {
        if (!table_)
            table_ = std::make_shared<Table>();
        else if (table_.use_count() != 1)
            table_ = std::make_shared<Table>(*table_);
        return *table_;
    }
    // Group g, the list's own; the table must be already.
    Group& group_mut(std::size_t g) {
        std::shared_ptr<Group>& group = table_->groups[g];
        if (group.use_count() != 1) group = std::make_shared<Group>(std::as_const(*group));
        return *group;
    }
    // Chunk c for writing, reached through a table and group the list holds alone: what make_mut then
    // finds shared, another list holds too.
    Chunk& chunk_mut(std::size_t c) {
        Table& table = table_mut();
        const Place p = index_->places[c];
        Chunk& chunk = group_mut(p.group)[p.slot].make_mut();
        table.chunks[c] = &chunk;
        return chunk;
    }
    // Whether no other list reaches chunk c, through the table, its group or its own handle.
    bool held_alone(std::size_t c) const {
        const Place p = index_->places[c];
        const std::shared_ptr<Group>& group = table_->groups[p.group];
        return table_.use_count() == 1 && group.use_count() == 1 && (*group)[p.slot].held_alone();
    }

    void append(Chunk values) {
        for (auto& value : values) push_back(std::move(value));
    }

    // `values`, not empty, as a new last chunk; the one before it must hold at least `smallest_chunk`.
    void append_whole_chunk(Chunk values) {
        Index& index = index_mut();
        Table& table = table_mut();
        // The last chunk is the last of the last group.
        if (table.chunks.empty() || index.places.back().slot + 1 >= group_size)
            table.groups.push_back(std::make_shared<Group>());
        Group& group = group_mut(table.groups.size() - 1);
        index.places.push_back(
            {static_cast<std::uint32_t>(table.groups.size() - 1), static_cast<std::uint32_t>(group.size())});
        const std::size_t n = values.size();
        group.emplace_back(std::move(values));
        table.chunks.push_back(&group.back().get());
        const auto added = static_cast<std::uint32_t>(table.chunks.size() - 1);
        for (std::size_t step = (size_ + smallest_chunk - 1) / smallest_chunk;
             step * smallest_chunk < size_ + n; ++step)
            index.by_step.push_back(added);
        size_ += n;
        index.starts.push_back(size_);
    }

    // Elements [from, to) of chunk c, moved out when this list alone holds it.
    Chunk take(std::size_t c, std::size_t from, std::size_t to) {
        const auto first = static_cast<std::ptrdiff_t>(from);
        const auto last = static_cast<std::ptrdiff_t>(to);
        if (!held_alone(c)) {
            const Chunk& elements = *table_->chunks[c];
            return Chunk(elements.begin() + first, elements.begin() + last);
        }
        Chunk& elements = chunk_mut(c);
        return Chunk(std::make_move_iterator(elements.begin() + first),
                     std::make_move_iterator(elements.begin() + last));
    }

    // Items cut into pieces of between `size` and twice that, or one piece when they are no more than that.
    template <typename Item>
    static std::vector<std::vector<Item>> cut(std::vector<Item> items, std::size_t size) {
        std::vector<std::vector<Item>> pieces;
        if (items.empty()) return pieces;
        if (items.size() <= 2 * size) {
            pieces.push_back(std::move(items));
            return pieces;
        }
        const std::size_t count = items.size() / size;
        std::size_t from = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t to = items.size() * (k + 1) / count;
            pieces.emplace_back(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(from)),
                                std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(to)));
            from = to;
        }
        return pieces;
    }
    static std::vector<Chunk> cut(Chunk elements) { return cut(std::move(elements), chunk_size); }

    const_iterator insert_chunk(std::size_t i, Chunk values) {
        if (values.empty()) return {this, i};
        if (size_ == 0) {
            replace_chunks(0, 0, cut(std::move(values)));
            return {this, i};
        }
        // At the end, the elements join the last chunk.
        const std::size_t c = i == size_ ? chunk_count() - 1 : chunk_of(i);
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
        std::vector<Handle> shared;
        shared.reserve(pieces.size());
        for (Chunk& piece : pieces) shared.emplace_back(std::move(piece));
        replace_chunks(first, last, std::move(shared));
    }

    // The handles of chunks [from, to) added to `out`, moved from groups no other list holds.
    void gather(std::size_t from, std::size_t to, std::vector<Handle>& out) {
        for (std::size_t c = from; c < to; ++c) {
            const Place p = index_->places[c];
            std::shared_ptr<Group>& group = table_->groups[p.group];
            if (group.use_count() == 1)
                out.push_back(std::move((*group)[p.slot]));
            else
                out.push_back((*group)[p.slot]);
        }
    }

    // Chunks [first, last) give way to `fresh`. Only the groups they fall in are rebuilt, joined with a
    // neighbour when too few are left; the starts of the chunks after shift by the change in size, and
    // the places of their handles by the change in groups, without reading them.
    void replace_chunks(std::size_t first, std::size_t last, std::vector<Handle> fresh) {
        Index& index = index_mut();
        Table& table = table_mut();
        const std::size_t begin = index.starts[first];
        const std::size_t old_end = index.starts[last];
        std::vector<std::size_t> starts;
        std::vector<const Chunk*> chunks;
        starts.reserve(fresh.size());
        chunks.reserve(fresh.size());
        std::size_t at = begin;
        for (const Handle& piece : fresh) {
            starts.push_back(at);
            chunks.push_back(&piece.get());
            at += piece->size();
        }
        const auto shift = static_cast<std::ptrdiff_t>(at) - static_cast<std::ptrdiff_t>(old_end);

        // The groups holding chunks first to last - 1, or else the chunk new ones go before, or the last.
        const std::size_t count = index.places.size();
        std::size_t g0 = 0;
        std::size_t g1 = 0;
        std::size_t c0 = 0;
        std::size_t c1 = 0;
        if (count > 0) {
            const std::size_t a = first < count ? first : count - 1;
            const std::size_t b = last > first ? last - 1 : a;
            g0 = index.places[a].group;
            c0 = a - index.places[a].slot;
            g1 = index.places[b].group + 1;
            c1 = b - index.places[b].slot + table.groups[g1 - 1]->size();
        }
        std::vector<Handle> handles;
        handles.reserve(first - c0 + fresh.size() + c1 - last);
        gather(c0, first, handles);
        std::move(fresh.begin(), fresh.end(), std::back_inserter(handles));
        gather(last, c1, handles);
        if (!handles.empty() && handles.size() < smallest_group && g1 < table.groups.size()) {
            const std::size_t next = c1 + table.groups[g1]->size();
            gather(c1, next, handles);
            c1 = next;
            ++g1;
        } else if (!handles.empty() && handles.size() < smallest_group && g0 > 0) {
            std::vector<Handle> before;
            const std::size_t previous = c0 - table.groups[g0 - 1]->size();
            gather(previous, c0, before);
            std::move(handles.begin(), handles.end(), std::back_inserter(before));
            handles = std::move(before);
            c0 = previous;
            --g0;
        }
        const std::size_t joined = handles.size();
        std::vector<std::shared_ptr<Group>> groups;
        for (Group& piece : cut(std::move(handles), group_size))
            groups.push_back(std::make_shared<Group>(std::move(piece)));
        const auto group_shift =
            static_cast<std::ptrdiff_t>(groups.size()) - static_cast<std::ptrdiff_t>(g1 - g0);
        table.groups.erase(table.groups.begin() + static_cast<std::ptrdiff_t>(g0),
                           table.groups.begin() + static_cast<std::ptrdiff_t>(g1));
        table.groups.insert(table.groups.begin() + static_cast<std::ptrdiff_t>(g0), groups.begin(),
                            groups.end());
        table.chunks.erase(table.chunks.begin() + static_cast<std::ptrdiff_t>(first),
                           table.chunks.begin() + static_cast<std::ptrdiff_t>(last));
        table.chunks.insert(table.chunks.begin() + static_cast<std::ptrdiff_t>(first), chunks.begin(),
                            chunks.end());

        index.starts.erase(index.starts.begin() + static_cast<std::ptrdiff_t>(first),
                           index.starts.begin() + static_cast<std::ptrdiff_t>(last));
        index.starts.insert(index.starts.begin() + static_cast<std::ptrdiff_t>(first), starts.begin(),
                            starts.end());
        for (std::size_t c = first + starts.size(); c < index.starts.size(); ++c)
            index.starts[c] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index.starts[c]) + shift);

        index.places.erase(index.places.begin() + static_cast<std::ptrdiff_t>(first),
                           index.places.begin() + static_cast<std::ptrdiff_t>(last));
        index.places.insert(index.places.begin() + static_cast<std::ptrdiff_t>(first), starts.size(),
                            Place{});
        std::size_t c = c0;
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t slot = 0; slot < groups[g]->size(); ++slot)
                index.places[c++] = {static_cast<std::uint32_t>(g0 + g), static_cast<std::uint32_t>(slot)};
        if (group_shift != 0)
            for (c = c0 + joined; c < index.places.size(); ++c)
                index.places[c].group = static_cast<std::uint32_t>(index.places[c].group + group_shift);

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
        Index& index = index_mut();
        Table& table = table_mut();
        const Place p = index.places[c];
        table.groups.resize(p.group + 1);
        group_mut(p.group).resize(p.slot + 1);
        table.chunks.resize(c + 1);
        chunk_mut(c).resize(n - chunk_begin(c));
        index.starts.resize(c + 2);
        index.starts.back() = n;
        index.places.resize(c + 1);
        index.by_step.resize((n + smallest_chunk - 1) / smallest_chunk);
        size_ = n;
    }

    std::shared_ptr<Table> table_;  // none while the list is empty
    std::shared_ptr<Index> index_;  // likewise
    std::size_t size_ = 0;
};

}  // namespace base

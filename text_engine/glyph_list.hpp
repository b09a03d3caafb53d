#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace text_engine {

// The glyph id that draws nothing (inline-object placeholders).
constexpr std::uint32_t kNoGlyph = 0xFFFFFFFF;

// Offsets within a paragraph are 32-bit: a paragraph's text is far below 4 GiB (a document part is at most
// 256 MiB), and a character's glyph and caret records are most of a composition's memory. `x` is from the
// frame's left; the glyph's height is its run's, from the line's baseline (see GlyphList::rise).
struct PlacedGlyph {
    std::uint32_t cluster = 0;
    std::uint32_t glyph = 0;
    float x = 0.0f;
    float advance = 0.0f;
    friend bool operator==(const PlacedGlyph&, const PlacedGlyph&) = default;
};

// A glyph read from a list: a copy, made as it is read, so its address is not to be kept.
struct GlyphValue : PlacedGlyph {
    GlyphValue(const PlacedGlyph& g) : PlacedGlyph(g) {}  // NOLINT: read as a PlacedGlyph
    const GlyphValue* operator&() const = delete;
};

// A run's placed glyphs, shared and never changed once made: a line that only moves, and every copy of
// it, holds the very same glyphs. Most glyphs sit on their run's baseline, so offsets from it are kept
// only for a run that has any. They are read by value: a run whose clusters lie within 64 KiB of its first
// and whose glyph ids fit 16 bits keeps each glyph in 12 bytes instead of 16. Most runs go further: where
// each glyph starts where the one before it ends (its x is that glyph's x plus its advance, as a float
// sum), a line has few distinct advances and clusters step by little, a glyph is 4 bytes: its id, its
// cluster's step from the one before and its advance's place in the run's table of advances, with the
// cluster and x kept whole every kAnchorStep glyphs. Read back, every field is the same bit for bit.
class GlyphList {
    struct Held;

  public:
    class Iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = PlacedGlyph;
        using difference_type = std::ptrdiff_t;
        using reference = GlyphValue;
        using pointer = void;

        Iterator() = default;
        GlyphValue operator*() const;
        GlyphValue operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++() { return ++at_, *this; }
        Iterator operator++(int) { return {held_, at_++}; }
        Iterator& operator--() { return --at_, *this; }
        Iterator operator--(int) { return {held_, at_--}; }
        Iterator& operator+=(difference_type n) { return at_ += n, *this; }
        Iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

      private:
        friend class GlyphList;
        Iterator(const Held* held, difference_type at) : held_(held), at_(at) {}
        const Held* held_ = nullptr;
        difference_type at_ = 0;
        // The glyph read last, so that reading the next of a list kept in the smallest form takes one
        // step instead of a walk from the nearest anchor.
        mutable PlacedGlyph last_;
        mutable difference_type last_at_ = -1;
    };

    GlyphList() = default;
    GlyphList(std::initializer_list<PlacedGlyph> glyphs) : GlyphList(std::vector<PlacedGlyph>(glyphs)) {}
    // `rises` is empty or one a glyph.
    explicit GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises = {});
    GlyphList(const GlyphList& other) noexcept : held_(other.held_) { hold(); }
    GlyphList(GlyphList&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    GlyphList& operator=(const GlyphList& other) noexcept {
        GlyphList(other).swap(*this);
        return *this;
    }
    GlyphList& operator=(GlyphList&& other) noexcept {
        GlyphList(std::move(other)).swap(*this);
        return *this;
    }
    ~GlyphList() { release(); }
    void swap(GlyphList& other) noexcept { std::swap(held_, other.held_); }

    std::size_t size() const { return held_ ? held_->size : 0; }
    bool empty() const { return size() == 0; }
    GlyphValue operator[](std::size_t i) const;
    GlyphValue front() const { return (*this)[0]; }
    GlyphValue back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {held_, 0}; }
    Iterator end() const { return {held_, static_cast<std::ptrdiff_t>(size())}; }
    // How far glyph i sits below its run's baseline (above when negative).
    float rise(std::size_t i) const { return held_ && held_->has_rises ? held_->rises()[i] : 0.0f; }
    // The glyphs moved right by dx, as a list of their own: other holders keep theirs.
    void shift(float dx);
    // Whether both hold the very same glyphs.
    bool shares(const GlyphList& other) const { return held_ == other.held_; }
    // Whether the glyphs are kept in a small form (12 bytes a glyph or fewer).
    bool compact() const { return held_ && held_->form != Form::Wide; }
    // Whether they are kept in the smallest form, 4 bytes a glyph.
    bool packed() const { return held_ && held_->form == Form::Packed; }
    // Glyphs from one kept whole to the next, in the smallest form.
    static constexpr std::size_t kAnchorStep = 16;
    // The bytes the glyphs take, for accounting.
    std::size_t bytes() const;

  private:
    // A glyph of the small form: its cluster from the run's first, and its id, where 0xFFFF stands for
    // kNoGlyph (an inline object's place).
    struct Narrow {
        std::uint16_t cluster = 0;
        std::uint16_t glyph = 0;
        float x = 0.0f;
        float advance = 0.0f;
    };
    enum class Form : std::uint8_t { Packed, Narrow, Wide };
    // A list is one block: this count of its holders and of its glyphs, then its glyphs as its form
    // keeps them, then the rises if it has any. A run's bookkeeping is so its 28 bytes, not a block of
    // its own beside the glyphs'. The smallest form's words are the table of advances, then for every
    // kAnchorStep-th glyph its cluster and x, then a word a glyph: its id as in Narrow in the low 16 bits,
    // its cluster less the one before it's (a signed byte) above them and its advance's place on top.
    struct Held {
        mutable std::atomic<std::uint32_t> holders{1};
        std::uint32_t size = 0;
        std::uint32_t first_cluster = 0;  // the small form's clusters are from it
        std::uint32_t data_words = 0;     // the glyphs' words, before the rises
        std::uint32_t anchors_at = 0;     // the smallest form's anchors, after its advances
        std::uint32_t packed_at = 0;      // and its glyphs' words
        Form form = Form::Packed;
        bool has_rises = false;

        std::byte* data() { return reinterpret_cast<std::byte*>(this) + sizeof(Held); }
        const std::byte* data() const { return reinterpret_cast<const std::byte*>(this) + sizeof(Held); }
        const std::uint32_t* words() const {
            return std::launder(reinterpret_cast<const std::uint32_t*>(data()));
        }
        const Narrow* narrow() const { return std::launder(reinterpret_cast<const Narrow*>(data())); }
        const PlacedGlyph* wide() const { return std::launder(reinterpret_cast<const PlacedGlyph*>(data())); }
        const float* rises() const {
            return std::launder(reinterpret_cast<const float*>(data() + 4 * std::size_t{data_words}));
        }
        std::size_t bytes() const {
            return sizeof(Held) + 4 * (std::size_t{data_words} + (has_rises ? size : 0));
        }
        PlacedGlyph at(std::size_t i) const;
        // Glyph i of the smallest form, from the one before it.
        PlacedGlyph after(const PlacedGlyph& before, std::size_t i) const;
        float advance(std::uint32_t word) const { return std::bit_cast<float>(words()[word >> 24]); }
    };
    static_assert(alignof(Narrow) == 4 && alignof(PlacedGlyph) == 4 && sizeof(Held) % 4 == 0);
    // A block for glyphs that take `data_words` words in `form`, and for their rises.
    static Held* make(Form form, std::size_t size, std::size_t data_words, const std::vector<float>& rises);
    static bool pack(const std::vector<PlacedGlyph>& glyphs, const std::vector<float>& rises, Held*& held);
    void hold() const {
        if (held_) held_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept;
    std::vector<PlacedGlyph> all() const;
    std::vector<float> all_rises() const;
    Held* held_ = nullptr;
};

inline GlyphValue GlyphList::operator[](std::size_t i) const {
    return held_->at(i);
}

inline GlyphValue GlyphList::Iterator::operator*() const {
    const std::size_t i = static_cast<std::size_t>(at_);
    if (held_->form != Form::Packed) return held_->at(i);
    if (last_at_ != at_) {
        last_ = last_at_ + 1 == at_ && i % kAnchorStep != 0 ? held_->after(last_, i) : held_->at(i);
        last_at_ = at_;
    }
    return last_;
}

inline PlacedGlyph GlyphList::Held::after(const PlacedGlyph& before, std::size_t i) const {
    const std::uint32_t word = words()[packed_at + i];
    const std::uint32_t glyph = word & 0xFFFF;
    const auto step = static_cast<std::int8_t>(static_cast<std::uint8_t>(word >> 16));
    return {before.cluster + static_cast<std::uint32_t>(std::int32_t{step}),
            glyph == 0xFFFF ? kNoGlyph : glyph, before.x + before.advance, advance(word)};
}

inline PlacedGlyph GlyphList::Held::at(std::size_t i) const {
    if (form == Form::Packed) {
        const std::uint32_t* w = words();
        const std::size_t first = i - i % kAnchorStep;
        const std::uint32_t word = w[packed_at + first];
        const std::uint32_t glyph = word & 0xFFFF;
        const std::size_t anchor = anchors_at + 2 * (first / kAnchorStep);
        PlacedGlyph g{w[anchor], glyph == 0xFFFF ? kNoGlyph : glyph, std::bit_cast<float>(w[anchor + 1]),
                      advance(word)};
        for (std::size_t j = first + 1; j <= i; ++j) g = after(g, j);
        return g;
    }
    if (form == Form::Wide) return wide()[i];
    const Narrow& n = narrow()[i];
    return {first_cluster + n.cluster, n.glyph == 0xFFFF ? kNoGlyph : n.glyph, n.x, n.advance};
}

}  // namespace text_engine

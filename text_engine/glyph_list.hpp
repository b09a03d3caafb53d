#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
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
// and whose glyph ids fit 16 bits keeps each glyph in 12 bytes instead of 16.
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
    };

    GlyphList() = default;
    GlyphList(std::initializer_list<PlacedGlyph> glyphs) : GlyphList(std::vector<PlacedGlyph>(glyphs)) {}
    // `rises` is empty or one a glyph.
    explicit GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises = {});

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    GlyphValue operator[](std::size_t i) const;
    GlyphValue front() const { return (*this)[0]; }
    GlyphValue back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {held_.get(), 0}; }
    Iterator end() const { return {held_.get(), static_cast<std::ptrdiff_t>(size())}; }
    // How far glyph i sits below its run's baseline (above when negative).
    float rise(std::size_t i) const { return held_ && !held_->rises.empty() ? held_->rises[i] : 0.0f; }
    // The glyphs moved right by dx, as a list of their own: other holders keep theirs.
    void shift(float dx);
    // Whether both hold the very same glyphs.
    bool shares(const GlyphList& other) const { return held_ == other.held_; }
    // Whether the glyphs are kept in the small form.
    bool compact() const { return held_ && held_->wide.empty(); }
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
    struct Held {
        std::uint32_t first_cluster = 0;
        std::vector<Narrow> narrow;
        std::vector<PlacedGlyph> wide;  // only when some glyph does not fit the small form
        std::vector<float> rises;
        PlacedGlyph at(std::size_t i) const;
    };
    std::vector<PlacedGlyph> all() const;
    std::shared_ptr<const Held> held_;
};

inline std::size_t GlyphList::size() const {
    if (!held_) return 0;
    return held_->wide.empty() ? held_->narrow.size() : held_->wide.size();
}

inline GlyphValue GlyphList::operator[](std::size_t i) const {
    return held_->at(i);
}

inline GlyphValue GlyphList::Iterator::operator*() const {
    return held_->at(static_cast<std::size_t>(at_));
}

inline PlacedGlyph GlyphList::Held::at(std::size_t i) const {
    if (!wide.empty()) return wide[i];
    const Narrow& n = narrow[i];
    return {first_cluster + n.cluster, n.glyph == 0xFFFF ? kNoGlyph : n.glyph, n.x, n.advance};
}

}  // namespace text_engine

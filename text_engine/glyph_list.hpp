#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace text_engine {

// Offsets within a paragraph are 32-bit: a paragraph's text is far below 4 GiB (a document part is at most
// 256 MiB), and a character's glyph and caret records are most of a composition's memory. `x` is from the
// frame's left; the glyph's height is its run's, from the line's baseline (see GlyphList::rise).
struct PlacedGlyph {
    std::uint32_t cluster = 0;
    std::uint32_t glyph = 0;
    float x = 0.0f;
    float advance = 0.0f;
};

// A run's placed glyphs, shared and never changed once made: a line that only moves, and every copy of
// it, holds the very same glyphs. Most glyphs sit on their run's baseline, so offsets from it are kept
// only for a run that has any.
class GlyphList {
  public:
    GlyphList() = default;
    GlyphList(std::initializer_list<PlacedGlyph> glyphs) : GlyphList(std::vector<PlacedGlyph>(glyphs)) {}
    // `rises` is empty or one a glyph.
    explicit GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises = {});

    std::size_t size() const { return held_ ? held_->glyphs.size() : 0; }
    bool empty() const { return size() == 0; }
    const PlacedGlyph& operator[](std::size_t i) const { return held_->glyphs[i]; }
    const PlacedGlyph& front() const { return held_->glyphs.front(); }
    const PlacedGlyph& back() const { return held_->glyphs.back(); }
    const PlacedGlyph* begin() const { return held_ ? held_->glyphs.data() : nullptr; }
    const PlacedGlyph* end() const { return begin() + size(); }
    // How far glyph i sits below its run's baseline (above when negative).
    float rise(std::size_t i) const { return held_ && !held_->rises.empty() ? held_->rises[i] : 0.0f; }
    // The glyphs moved right by dx, as a list of their own: other holders keep theirs.
    void shift(float dx);
    // Whether both hold the very same glyphs.
    bool shares(const GlyphList& other) const { return held_ == other.held_; }
    // The bytes the glyphs take, for accounting.
    std::size_t bytes() const;

  private:
    struct Held {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> rises;
    };
    std::shared_ptr<const Held> held_;
};

}  // namespace text_engine

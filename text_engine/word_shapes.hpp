#pragma once

#include <hb.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

// The shaper's output for pieces of text that end after a space, per font and shaping settings, so that
// text made of the same few hundred words is shaped once a word. A piece after a space is shaped with
// that space before it, since kerning may pair a space with its neighbours; what the pair does to the
// space is kept to add to the space that ends the piece before. Used by one thread at a time.
class WordShapeCache {
  public:
    struct Glyph {
        std::uint32_t glyph = 0;
        std::uint32_t cluster = 0;   // from the piece's start
        std::int32_t x_advance = 0;  // font units
        std::int32_t x_offset = 0;
        std::int32_t y_offset = 0;  // y grows upwards, as the shaper gives it
        bool unsafe_to_break = false;
    };
    using Glyphs = std::vector<Glyph>;
    struct Piece {
        std::uint32_t first = 0;  // its glyphs in the table's list
        std::uint32_t count = 0;
        // What kerning with the piece's first glyph adds to the space before it.
        std::int32_t space_advance = 0;
        std::int32_t space_x_offset = 0;
        std::int32_t space_y_offset = 0;
    };

    // The pieces of one font and settings, keyed by whether a space stands before the piece, then its
    // text; open addressing over one list of entries and one of glyphs, so a look-up touches little.
    // Pieces are kept in two generations: a turn lets the older go, and a piece found in the older is
    // brought into the newer, so what goes is what was used least recently.
    class Words {
      public:
        static std::uint64_t hash(std::string_view key);
        const Piece* find(std::string_view key, std::uint64_t hash);
        const Piece& add(std::string_view key, std::uint64_t hash, Piece piece,
                         std::span<const Glyph> glyphs);
        // The glyphs of a piece `find` or `add` gave.
        std::span<const Glyph> glyphs(const Piece& piece) const { return newer_.glyphs_of(piece); }
        std::size_t size() const { return newer_.entries.size() + older_.entries.size(); }
        std::size_t bytes() const { return newer_.bytes() + older_.bytes(); }
        std::size_t newer_bytes() const { return newer_.bytes(); }
        void turn();

      private:
        struct Entry {
            std::uint64_t hash = 0;
            std::string key;
            Piece piece;
        };
        struct Table {
            std::vector<std::uint32_t> slots;  // entry index + 1; 0 for none
            std::vector<Entry> entries;
            std::vector<Glyph> glyphs;
            std::size_t key_bytes = 0;  // keys' own storage
            const Entry* find(std::string_view key, std::uint64_t hash) const;
            const Piece& add(std::string_view key, std::uint64_t hash, Piece piece,
                             std::span<const Glyph> glyphs);
            void grow();
            std::size_t bytes() const;
            std::span<const Glyph> glyphs_of(const Piece& piece) const {
                return {glyphs.data() + piece.first, piece.count};
            }
        };
        Table newer_;
        Table older_;
    };

    // At most about `budget` bytes of pieces are kept.
    explicit WordShapeCache(std::size_t budget = kBudget) : budget_(budget) {}
    WordShapeCache(WordShapeCache&& other) noexcept;
    WordShapeCache& operator=(WordShapeCache&& other) noexcept;
    WordShapeCache(const WordShapeCache&) = delete;
    WordShapeCache& operator=(const WordShapeCache&) = delete;
    ~WordShapeCache();

    // The pieces shaped so far in the font with the settings `signature` stands for; none when a rule of
    // the font other than pair kerning takes in the space glyph, so that text on either side of a space
    // could change the other.
    Words* font_words(hb_font_t* font, std::string_view signature);
    void clear();
    std::size_t size() const;
    // The bytes the pieces take.
    std::size_t bytes() const;

    // A novel's words in its few fonts take less.
    static constexpr std::size_t kBudget = std::size_t{4} << 20;

  private:
    struct FontWords {
        hb_font_t* font = nullptr;  // referenced, so that no other font takes its address while cached
        std::string signature;
        bool spaces_part = false;
        bool used = true;  // asked for since the last turn
        Words words;
    };
    // When the newer pieces take half the budget, every font's older ones go.
    void turn_when_full();
    std::size_t budget_ = kBudget;
    std::vector<FontWords> fonts_;
};

// Whether no rule of the font takes in its space glyph but pair kerning of the first glyph of a pair,
// and the font carries no rules the shaper reads from other tables than GSUB and GPOS.
bool spaces_part_words(hb_font_t* font);

}  // namespace text_engine

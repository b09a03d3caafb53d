#include "text_engine/word_shapes.hpp"

#include <hb-ot.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "text_engine/sfnt.hpp"

namespace text_engine {

std::uint64_t WordShapeCache::Words::hash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

const WordShapeCache::Words::Entry* WordShapeCache::Words::Table::find(std::string_view key,
                                                                       std::uint64_t hash) const {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots[at];
        if (slot == 0) return nullptr;
        const Entry& entry = entries[slot - 1];
        if (entry.hash == hash && entry.key == key) return &entry;
    }
}

const WordShapeCache::Piece& WordShapeCache::Words::Table::add(std::string_view key, std::uint64_t hash,
                                                               Piece piece, std::span<const Glyph> made) {
    if ((entries.size() + 1) * 2 > slots.size()) grow();
    piece.first = static_cast<std::uint32_t>(glyphs.size());
    piece.count = static_cast<std::uint32_t>(made.size());
    glyphs.insert(glyphs.end(), made.begin(), made.end());
    entries.push_back(Entry{hash, std::string(key), piece});
    if (entries.back().key.capacity() > std::string().capacity())
        key_bytes += entries.back().key.capacity() + 1;
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(entries.size());
    return entries.back().piece;
}

void WordShapeCache::Words::Table::grow() {
    slots.assign(std::max<std::size_t>(slots.size() * 2, 256), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t at = entries[i].hash & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = static_cast<std::uint32_t>(i + 1);
    }
}

std::size_t WordShapeCache::Words::Table::bytes() const {
    return slots.capacity() * sizeof(std::uint32_t) + entries.capacity() * sizeof(Entry) +
           glyphs.capacity() * sizeof(Glyph) + key_bytes;
}

const WordShapeCache::Piece* WordShapeCache::Words::find(std::string_view key, std::uint64_t hash) {
    if (const Entry* entry = newer_.find(key, hash)) return &entry->piece;
    const Entry* old = older_.find(key, hash);
    if (old == nullptr) return nullptr;
    return &newer_.add(key, hash, old->piece, older_.glyphs_of(old->piece));
}

const WordShapeCache::Piece& WordShapeCache::Words::add(std::string_view key, std::uint64_t hash, Piece piece,
                                                        std::span<const Glyph> glyphs) {
    return newer_.add(key, hash, piece, glyphs);
}

void WordShapeCache::Words::turn() {
    older_ = std::exchange(newer_, Table{});
}

WordShapeCache::WordShapeCache(WordShapeCache&& other) noexcept
    : budget_(other.budget_), fonts_(std::exchange(other.fonts_, {})) {}

WordShapeCache& WordShapeCache::operator=(WordShapeCache&& other) noexcept {
    if (this != &other) {
        clear();
        budget_ = other.budget_;
        fonts_ = std::exchange(other.fonts_, {});
    }
    return *this;
}

WordShapeCache::~WordShapeCache() {
    clear();
}

void WordShapeCache::turn_when_full() {
    std::size_t newer = 0;
    for (const FontWords& entry : fonts_) newer += entry.words.newer_bytes();
    if (newer * 2 <= budget_) return;
    // A font and settings not asked for since the last turn goes with its pieces.
    std::erase_if(fonts_, [](const FontWords& entry) {
        if (!entry.used) hb_font_destroy(entry.font);
        return !entry.used;
    });
    for (FontWords& entry : fonts_) {
        entry.words.turn();
        entry.used = false;
    }
}

WordShapeCache::Words* WordShapeCache::font_words(hb_font_t* font, std::string_view signature) {
    turn_when_full();
    bool known_font = false;
    bool spaces_part = false;
    for (FontWords& entry : fonts_) {
        if (entry.font != font) continue;
        if (entry.signature == signature) {
            entry.used = true;
            return entry.spaces_part ? &entry.words : nullptr;
        }
        known_font = true;
        spaces_part = entry.spaces_part;
    }
    if (!known_font) spaces_part = spaces_part_words(font);
    FontWords& entry = fonts_.emplace_back(
        FontWords{hb_font_reference(font), std::string(signature), spaces_part, true, {}});
    return entry.spaces_part ? &entry.words : nullptr;
}

void WordShapeCache::clear() {
    for (FontWords& entry : fonts_) hb_font_destroy(entry.font);
    fonts_.clear();
}

std::size_t WordShapeCache::size() const {
    std::size_t n = 0;
    for (const FontWords& entry : fonts_) n += entry.words.size();
    return n;
}

std::size_t WordShapeCache::bytes() const {
    std::size_t n = 0;
    for (const FontWords& entry : fonts_) n += entry.words.bytes();
    return n;
}

namespace {

bool gpos_has_feature(hb_face_t* face, hb_tag_t feature) {
    hb_tag_t tags[64];
    unsigned offset = 0;
    for (;;) {
        unsigned count = 64;
        const unsigned total =
            hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, offset, &count, tags);
        for (unsigned i = 0; i < count; ++i)
            if (tags[i] == feature) return true;
        offset += count;
        if (count == 0 || offset >= total) return false;
    }
}

// GPOS lookup types.
constexpr std::uint16_t kPairAdjustment = 2;
constexpr std::uint16_t kExtension = 9;

// Whether a GPOS lookup (through extension lookups) is pair kerning that moves only the first glyph
// of a pair, so that it never passes over the second.
bool first_glyph_pair_lookup(Bytes gpos, unsigned index) {
    const auto list = read_u16(gpos, 8);
    if (!list) return false;
    const auto offset = read_u16(gpos, *list + 2 + 2 * static_cast<std::size_t>(index));
    if (!offset) return false;
    const std::size_t lookup = std::size_t{*list} + *offset;
    const auto type = read_u16(gpos, lookup);
    const auto count = read_u16(gpos, lookup + 4);
    if (!type || !count || *count == 0 || (*type != kPairAdjustment && *type != kExtension)) return false;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto sub = read_u16(gpos, lookup + 6 + 2 * i);
        if (!sub) return false;
        std::size_t at = lookup + *sub;
        if (*type == kExtension) {
            const auto wrapped = read_u16(gpos, at + 2);
            const auto extension = read_u32(gpos, at + 4);
            if (!wrapped || !extension || *wrapped != kPairAdjustment) return false;
            at += *extension;
        }
        const auto second = read_u16(gpos, at + 6);  // valueFormat2
        if (!second || *second != 0) return false;
    }
    return true;
}

}  // namespace

bool spaces_part_words(hb_font_t* font) {
    hb_face_t* face = hb_font_get_face(font);
    // Tables the shaper reads in place of (or beside) GSUB and GPOS.
    auto has_table = [face](const char* tag) {
        hb_blob_t* blob = hb_face_reference_table(face, hb_tag_from_string(tag, 4));
        const bool present = hb_blob_get_length(blob) > 0;
        hb_blob_destroy(blob);
        return present;
    };
    for (const char* tag : {"morx", "mort", "kerx", "trak"})
        if (has_table(tag)) return false;
    // An old kerning table serves only a font whose positioning rules have no kerning of their own.
    if (has_table("kern") && !gpos_has_feature(face, HB_TAG('k', 'e', 'r', 'n'))) return false;
    hb_codepoint_t space = 0;
    if (!hb_font_get_nominal_glyph(font, ' ', &space)) return false;
    hb_set_t* lookups = hb_set_create();
    hb_set_t* glyphs = hb_set_create();
    bool parts = true;
    hb_blob_t* gpos_blob = hb_face_reference_table(face, HB_OT_TAG_GPOS);
    unsigned gpos_length = 0;
    const char* gpos_data = hb_blob_get_data(gpos_blob, &gpos_length);
    const Bytes gpos(reinterpret_cast<const std::uint8_t*>(gpos_data), gpos_length);
    for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        hb_set_clear(lookups);
        hb_ot_layout_collect_lookups(face, table, nullptr, nullptr, nullptr, lookups);
        for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; parts && hb_set_next(lookups, &lookup);) {
            hb_set_clear(glyphs);
            hb_ot_layout_lookup_collect_glyphs(face, table, lookup, glyphs, glyphs, glyphs, glyphs);
            // Pair kerning reaches one glyph past the space; the pieces are shaped with a space before.
            parts = !hb_set_has(glyphs, space) ||
                    (table == HB_OT_TAG_GPOS && first_glyph_pair_lookup(gpos, lookup));
        }
    }
    hb_blob_destroy(gpos_blob);
    hb_set_destroy(glyphs);
    hb_set_destroy(lookups);
    return parts;
}

}  // namespace text_engine

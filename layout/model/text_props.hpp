#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "layout/model/color.hpp"
#include "layout/model/numbering.hpp"
#include "layout/model/three_state.hpp"

namespace layout::model {

// The four bytes of an OpenType tag, for example "liga" or "wght".
using Tag = std::array<std::uint8_t, 4>;

constexpr Tag make_tag(const char (&text)[5]) {
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
            static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3])};
}

struct FontRequest {
    std::string family;
    std::uint16_t weight = 400;
    bool italic = false;
    std::uint16_t width = 100;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct Feature {
    Tag tag{};
    std::uint32_t value = 1;  // 0 off, 1 on
    friend bool operator==(const Feature&, const Feature&) = default;
};

struct Variation {
    Tag axis{};
    float value = 0.0f;
    friend bool operator==(const Variation&, const Variation&) = default;
};

enum class Kerning : std::uint8_t { Metrics, Optical, None };
enum class Position : std::uint8_t { Normal, Superscript, Subscript };
enum class Caps : std::uint8_t { Normal, AllCaps, SmallCaps, AllSmallCaps };

// A run's or style's own character settings; unset fields inherit.
struct CharProps {
    std::optional<FontRequest> font;
    std::optional<float> size;
    std::optional<float> tracking;
    std::optional<Kerning> kerning;
    std::optional<float> baseline_shift;
    std::optional<Position> position;
    std::optional<Caps> caps;
    std::optional<bool> ligatures;
    std::optional<std::vector<Feature>> features;
    std::optional<std::vector<Variation>> variations;
    std::optional<float> h_scale;
    std::optional<float> v_scale;
    ThreeState<std::string> language;
    std::optional<bool> underline;
    std::optional<bool> strikethrough;
    std::optional<bool> no_break;
    std::optional<std::uint32_t> paint;  // 0 the default text colour, n the swatch with id n - 1
    friend bool operator==(const CharProps&, const CharProps&) = default;
};

inline bool eq_char_props(const CharProps& a, const CharProps& b) {
    return a == b;
}

enum class AlignKind : std::uint8_t { Left, Center, Right, Justify };

// Horizontal alignment; a justified paragraph also says how its last line is aligned.
struct Align {
    AlignKind kind = AlignKind::Left;
    AlignKind last_line = AlignKind::Left;  // meaningful for Justify only

    static constexpr Align left() { return {AlignKind::Left, AlignKind::Left}; }
    static constexpr Align center() { return {AlignKind::Center, AlignKind::Left}; }
    static constexpr Align right() { return {AlignKind::Right, AlignKind::Left}; }
    static constexpr Align justify(AlignKind last_line) { return {AlignKind::Justify, last_line}; }

    friend bool operator==(const Align& a, const Align& b) {
        return a.kind == b.kind && (a.kind != AlignKind::Justify || a.last_line == b.last_line);
    }
};

enum class LeadingKind : std::uint8_t { Auto, Fixed };

// Auto carries the text engine's factor, Fixed the distance between baselines in points.
struct Leading {
    LeadingKind kind = LeadingKind::Auto;
    float value = 0.0f;
    static constexpr Leading automatic(float factor) { return {LeadingKind::Auto, factor}; }
    static constexpr Leading fixed(float points) { return {LeadingKind::Fixed, points}; }
    friend bool operator==(const Leading&, const Leading&) = default;
};

enum class TabAlignKind : std::uint8_t { Left, Center, Right, Decimal };

struct TabAlign {
    TabAlignKind kind = TabAlignKind::Left;
    char32_t decimal = U'.';  // the character aligned on, for Decimal only

    friend bool operator==(const TabAlign& a, const TabAlign& b) {
        return a.kind == b.kind && (a.kind != TabAlignKind::Decimal || a.decimal == b.decimal);
    }
};

struct TabStop {
    float position = 0.0f;
    TabAlign align;
    std::optional<char32_t> leader;
    friend bool operator==(const TabStop&, const TabStop&) = default;
};

struct Hyphenation {
    bool enabled = false;
    std::uint8_t min_word = 0;
    std::uint8_t min_before = 0;
    std::uint8_t min_after = 0;
    std::uint8_t max_consecutive = 0;
    bool capitalized = false;
    float penalty = 0.0f;
    friend bool operator==(const Hyphenation&, const Hyphenation&) = default;
};

struct DropCap {
    std::uint8_t lines = 0;
    std::uint8_t chars = 0;
    friend bool operator==(const DropCap&, const DropCap&) = default;
};

struct Keep {
    std::uint8_t with_next = 0;
    bool together = false;
    std::uint8_t widows = 0;
    std::uint8_t orphans = 0;
    friend bool operator==(const Keep&, const Keep&) = default;
};

struct Spacing {
    float word_min = 0.0f;
    float word_desired = 0.0f;
    float word_max = 0.0f;
    float letter_min = 0.0f;
    float letter_max = 0.0f;
    friend bool operator==(const Spacing&, const Spacing&) = default;
};

enum class Composer : std::uint8_t { Paragraph, SingleLine };
enum class Direction : std::uint8_t { Auto, LeftToRight, RightToLeft };

// A paragraph's or style's own paragraph settings; unset fields inherit.
struct ParaProps {
    std::optional<Align> align;
    std::optional<float> indent_left;
    std::optional<float> indent_right;
    std::optional<float> indent_first;
    std::optional<float> space_before;
    std::optional<float> space_after;
    std::optional<Leading> leading;
    std::optional<std::vector<TabStop>> tabs;
    std::optional<float> default_tab;
    std::optional<Hyphenation> hyphenation;
    ThreeState<DropCap> drop_cap;
    std::optional<Keep> keep;
    std::optional<Spacing> spacing;
    std::optional<Composer> composer;
    std::optional<Direction> direction;
    std::optional<bool> grid;
    friend bool operator==(const ParaProps&, const ParaProps&) = default;
};

struct Numbered {
    NumberStyle style = NumberStyle::Arabic;
    std::optional<std::uint32_t> start;
    std::string suffix;
    friend bool operator==(const Numbered&, const Numbered&) = default;
};

struct Bullet {
    char32_t character = U'\u2022';
    friend bool operator==(const Bullet&, const Bullet&) = default;
};

// Variants in order: Numbered, Bullet.
using ListKind = std::variant<Numbered, Bullet>;

struct List {
    ListKind kind;
    std::uint8_t level = 0;
    double indent = 0.0;
    friend bool operator==(const List&, const List&) = default;
};

struct ParaRule {
    bool on = false;
    ColorRef color;
    double weight = 0.0;
    double offset = 0.0;
    friend bool operator==(const ParaRule&, const ParaRule&) = default;
};

// Rules, border and shading of a paragraph; every field unset means no decoration of its own.
struct ParaDecor {
    std::optional<ParaRule> rule_above;
    std::optional<ParaRule> rule_below;
    std::optional<ParaRule> border;
    ThreeState<ColorRef> shading;
    friend bool operator==(const ParaDecor&, const ParaDecor&) = default;
};

}  // namespace layout::model

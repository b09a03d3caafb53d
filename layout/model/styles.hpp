#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/cow_vector.hpp"
#include "layout/model/color.hpp"
#include "layout/model/item.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_props.hpp"

namespace layout::model {

// A complete paragraph format: every setting present.
struct ParaStyle {
    Align align;
    float indent_left = 0.0f;
    float indent_right = 0.0f;
    float indent_first = 0.0f;
    float space_before = 0.0f;
    float space_after = 0.0f;
    Leading leading;
    std::vector<TabStop> tabs;
    float default_tab = 0.0f;
    Hyphenation hyphenation;
    std::optional<DropCap> drop_cap;
    Keep keep;
    Spacing spacing;
    Composer composer = Composer::Paragraph;
    Direction direction = Direction::Auto;
    bool grid = false;
    friend bool operator==(const ParaStyle&, const ParaStyle&) = default;
};

// A complete character format: every setting present but `language` and `object`. A default value is the
// text engine's default format.
struct CharStyle {
    FontRequest font{"Helvetica", 400, false, 100};
    float size = 12.0f;
    float tracking = 0.0f;
    Kerning kerning = Kerning::Metrics;
    float baseline_shift = 0.0f;
    Position position = Position::Normal;
    Caps caps = Caps::Normal;
    bool ligatures = true;
    std::vector<Feature> features;
    std::vector<Variation> variations;
    float h_scale = 1.0f;
    float v_scale = 1.0f;
    std::optional<std::string> language;
    bool underline = false;
    bool strikethrough = false;
    bool no_break = false;
    std::uint32_t paint = 0;
    std::optional<std::pair<float, float>> object;
    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

struct ParagraphStyleProps {
    ParaProps paragraph;
    CharProps character;
    friend bool operator==(const ParagraphStyleProps&, const ParagraphStyleProps&) = default;
};

template <typename Props>
struct NamedStyle {
    std::string id;
    std::string name;
    std::optional<std::string> based_on;
    std::optional<std::string> next;  // paragraph style of a paragraph typed after this one
    Props props;
    friend bool operator==(const NamedStyle&, const NamedStyle&) = default;
};

using ParagraphStyle = NamedStyle<ParagraphStyleProps>;
using CharacterStyle = NamedStyle<CharProps>;

// Style lists are shared in chunks between copies of a document: an edit step that changes no style
// copies none of them.
template <typename Style>
using StyleList = base::CowVector<Style>;

struct StyleSheet {
    ParaStyle base_paragraph;
    CharStyle base_character;
    StyleList<ParagraphStyle> paragraph_styles;
    StyleList<CharacterStyle> character_styles;
    friend bool operator==(const StyleSheet&, const StyleSheet&) = default;
};

enum class NestedUntil : std::uint8_t { Words, Characters, Sentence, Colon, Tab };

struct NestedStyle {
    std::string style;  // character style id
    NestedUntil until = NestedUntil::Words;
    std::uint16_t count = 0;
    friend bool operator==(const NestedStyle&, const NestedStyle&) = default;
};

struct GrepRule {
    std::string pattern;
    std::string style;  // character style id
    friend bool operator==(const GrepRule&, const GrepRule&) = default;
};

// Extra settings of one paragraph style.
struct ParaExtras {
    std::string id;  // the paragraph style's
    ThreeState<List> list;
    std::optional<std::uint8_t> toc_level;
    ParaDecor decor;
    std::optional<NestedStyle> nested;
    std::vector<GrepRule> grep;
    friend bool operator==(const ParaExtras&, const ParaExtras&) = default;
};

struct ObjectStyle {
    std::string id;
    std::string name;
    std::optional<std::string> based_on;
    Appearance appearance;
    friend bool operator==(const ObjectStyle&, const ObjectStyle&) = default;
};

struct CellStyle {
    std::string id;
    std::string name;
    std::optional<std::string> based_on;
    CellProps props;
    std::optional<std::string> paragraph_style;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct TableStyle {
    std::string id;
    std::string name;
    CellProps body;
    CellProps header;
    std::optional<Paint> alternate;
    double border = 0.0;
    friend bool operator==(const TableStyle&, const TableStyle&) = default;
};

struct Styles {
    StyleSheet sheet;
    StyleList<ParaExtras> paragraph_extras;
    StyleList<ObjectStyle> objects;
    StyleList<CellStyle> cells;
    StyleList<TableStyle> tables;
    friend bool operator==(const Styles&, const Styles&) = default;
};

}  // namespace layout::model

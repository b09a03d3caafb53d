#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text_engine/line_slots.hpp"
#include "text_engine/tab_stops.hpp"

namespace text_engine {

enum class BreakKind : std::uint8_t { Box = 0, Tab = 1, Glue = 2, Penalty = 3 };

// A penalty of this value or more forbids a break; minus it or less forces one.
constexpr float kForbiddenBreak = 10000.0f;
constexpr float kForcedBreak = -10000.0f;
// Glue this stretchable fills the rest of a line.
constexpr float kFillStretch = 1000000.0f;

struct BreakItem {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    float width = 0.0f;  // a penalty's: added when the line breaks there
    BreakKind kind = BreakKind::Box;
    std::uint8_t flagged = 0;  // a penalty that hyphenates the word
    float stretch = 0.0f;      // a penalty's value
    float shrink = 0.0f;

    bool is_penalty() const { return kind == BreakKind::Penalty; }
    bool is_forced() const { return kind == BreakKind::Penalty && stretch <= kForcedBreak; }
    bool hyphen() const { return kind == BreakKind::Penalty && flagged != 0 && width > 0.0f; }
    bool opens_line() const { return kind == BreakKind::Box || kind == BreakKind::Tab || is_forced(); }
};

struct BreakLine {
    std::uint64_t start = 0;
    std::uint64_t end = 0;   // trailing glue and penalties excluded
    std::uint64_t next = 0;  // where the next line begins
    float ratio = 0.0f;
    std::uint8_t hyphenated = 0;
    std::uint8_t forced = 0;
};

struct BreakerContext {
    float indent_left = 0.0f;
    float indent_right = 0.0f;
    float indent_first = 0.0f;
    std::uint64_t drop_cap_lines = 0;
    float drop_cap_width = 0.0f;
    bool first_fit = false;
    TabContext tabs;
    std::uint8_t max_consecutive = 0;               // hyphenated lines in a row, 0 unlimited
    std::string_view text;                          // for decimal tabs
    const std::vector<float>* positions = nullptr;  // pen before every byte of the text
    // The items with the words' hyphenation points, where the items broken leave them out; asked for
    // only when the first pass, which never breaks at them, finds no chain.
    std::function<std::vector<BreakItem>()> with_word_points;
};

using TabResolver = std::function<ChosenTab(float x)>;
using DecimalMeasure =
    std::function<std::optional<float>(std::uint64_t start, std::uint64_t end, char32_t c)>;

// The width of line n: its slot less the indents (and the drop cap on its lines), at least 1.
float break_line_width(const BreakerContext& context, LineSlots& slots, std::uint64_t n);

// Total fit in up to three passes; first fit for tabbed or single-line paragraphs and when no pass
// finds a chain.
std::vector<BreakLine> break_paragraph(const std::vector<BreakItem>& items, const BreakerContext& context,
                                       LineSlots& slots);

std::vector<BreakLine> first_fit_breaks(const std::vector<BreakItem>& items, const BreakerContext& context,
                                        LineSlots& slots, const TabResolver& tabs,
                                        const DecimalMeasure& decimal);

// The lines of chosen breaks: (item index, adjustment ratio) per line.
std::vector<BreakLine> collect_break_lines(const std::vector<BreakItem>& items,
                                           const std::vector<std::pair<std::size_t, float>>& breaks);

}  // namespace text_engine

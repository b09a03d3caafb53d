#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/model/item.hpp"
#include "layout/model/story.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/path_measure.hpp"

namespace layout::compose {

// Text laid along a frame's outline; shared by every composition that reads the frame.
struct FrameTextPath {
    text_engine::MeasuredPath path;
    double total_length = 0.0;
    double baseline_offset = 0.0;  // -1000..1000
    double start_distance = 0.0;   // start fraction times the total length
};

// One frame of a story's thread as composition sees it. Coordinates are the item's own, y down.
struct ChainFrame {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    // x' = a·x + c·y + e, y' = b·x + d·y + f
    std::array<double, 6> transform{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    std::uint64_t page_index = 0;
    std::uint64_t item_id = 0;
    double content_bottom = 0.0;
    std::shared_ptr<const FrameTextPath> text_path;
    std::uint8_t vertical_align = 0;  // 0 top, 1 centre, 2 bottom, 3 justify
    bool auto_height = false;
    bool from_template = false;
    bool overset = false;
};

// A chain frame together with the item that shows it.
struct ChainFrameRef {
    ChainFrame frame;
    const model::Item* item = nullptr;
};

// Byte range of a block's composed text that links somewhere.
struct LinkRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    model::Link link;
    friend bool operator==(const LinkRange&, const LinkRange&) = default;
};

struct StoryLine {
    text_engine::ComposedLine line;
    std::shared_ptr<const std::vector<LinkRange>> links;  // never null once composed
    std::uint64_t block = 0;
    std::uint64_t chain_frame = 0;

    const std::vector<LinkRange>& link_ranges() const {
        static const std::vector<LinkRange> none;
        return links ? *links : none;
    }
};

struct BlockPlacement {
    std::uint64_t placed = 0;  // 1: the block has a line or a table fragment
    std::uint64_t page_index = 0;
    double y = 0.0;
    friend bool operator==(const BlockPlacement&, const BlockPlacement&) = default;
};

struct FootnoteRef {
    std::string text;
    std::uint64_t block = 0;
    std::uint64_t offset = 0;  // of the reference number in the block's composed text
    std::uint32_t number = 0;
};

struct SeparatorRule {
    double x0 = 0.0;
    double x1 = 0.0;
    double y = 0.0;
};

struct FootnoteArea {
    std::vector<text_engine::ComposedLine> lines;
    std::vector<std::string> texts;
    std::uint64_t frame = 0;
    SeparatorRule separator;
};

// Resolved cell settings after table style, cell style chain and the cell's own.
struct ResolvedCellProps {
    std::optional<model::Paint> fill;
    double inset = 4.0;
    std::optional<model::VerticalAlign> vertical;
    double stroke_width = 0.5;
    model::Paint stroke;
};

struct CellLayout {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    std::uint64_t frame = 0;  // chain frame the cell was placed in
    ResolvedCellProps props;
    std::vector<text_engine::ComposedLine> lines;
    std::vector<std::string> texts;
};

struct TableFragment {
    std::uint64_t frame = 0;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

struct TableLayout {
    std::vector<CellLayout> cells;
    std::vector<TableFragment> fragments;
    double border = 0.0;
    std::uint64_t block = 0;
};

// An inline object copied from the text, with the transform that puts it on its page.
struct PlacedInlineObject {
    model::Item item;
    std::array<double, 6> transform{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    std::uint64_t frame = 0;  // chain frame index
    std::uint64_t block = 0;
    std::uint64_t anchor = 0;  // byte offset of the object in its block's text
};

struct ComposedStory {
    std::optional<std::uint64_t> template_page;
    std::vector<ChainFrame> frames;
    std::vector<StoryLine> lines;
    std::vector<TableLayout> table_layouts;
    std::vector<BlockPlacement> placements;
    std::vector<std::shared_ptr<const std::string>> texts;
    std::vector<FootnoteRef> footnote_refs;
    std::vector<FootnoteArea> footnote_areas;
    std::vector<PlacedInlineObject> inline_objects;
    std::uint64_t story_id = 0;
    bool overset = false;
};

// List counters for levels 0..8, then the footnote counter.
struct NumberingState {
    static constexpr std::size_t kFootnote = 9;
    std::array<std::uint32_t, 10> counters{};
};

struct CompositionDate {
    std::int32_t year = 0;
    std::uint8_t month = 0;  // 1..12, 0 when unknown
    std::uint8_t day = 0;    // 1..31, 0 when unknown
    friend bool operator==(const CompositionDate&, const CompositionDate&) = default;
};

struct CompositionJob {
    std::string file_name;
    CompositionDate date;
    friend bool operator==(const CompositionJob&, const CompositionJob&) = default;
};

// Today's date in UTC from the real-time clock.
CompositionDate today_utc();

struct VariableKey {
    std::string key;
    std::uint64_t page = 0;
    friend bool operator==(const VariableKey&, const VariableKey&) = default;
};

struct VariableKeyHash {
    std::size_t operator()(const VariableKey& key) const noexcept {
        return std::hash<std::string>{}(key.key) ^
               (std::hash<std::uint64_t>{}(key.page) * 0x9E3779B97F4A7C15ull);
    }
};

// Running headers: (paragraph style id, page) -> text. Cross-reference targets: (key, 0) -> label U+001F
// text.
using VariableValues = std::unordered_map<VariableKey, std::string, VariableKeyHash>;

}  // namespace layout::compose

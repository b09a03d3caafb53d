#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
    friend bool operator==(const ChainFrame&, const ChainFrame&) = default;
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

// The composed lines of a story. They are held in shared runs (one a block when composed in frames), so
// a result that reuses cached blocks shares their lines instead of copying them. It reads like a vector;
// a write first detaches the run it touches from every other holder.
class StoryLines {
  public:
    using Run = std::vector<StoryLine>;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = StoryLine;
        using difference_type = std::ptrdiff_t;
        using pointer = const StoryLine*;
        using reference = const StoryLine&;

        const_iterator() = default;
        explicit const_iterator(const StoryLine* const* at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

      private:
        const StoryLine* const* at_ = nullptr;
    };

    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    const StoryLine& operator[](std::size_t i) const { return *index_[i]; }
    const StoryLine& front() const { return *index_.front(); }
    const StoryLine& back() const { return *index_.back(); }
    const_iterator begin() const { return const_iterator(index_.data()); }
    const_iterator end() const { return const_iterator(index_.data() + index_.size()); }

    // Shares a run of lines; it is never changed through this list while another holder has it.
    void append(std::shared_ptr<const Run> run);
    void push_back(StoryLine line);
    void clear();
    // Line i for writing: its run is copied first when anyone else holds it.
    StoryLine& mutable_at(std::size_t i);

    // How many lines from the front this list and `other` hold as the very same objects; runs both share
    // at the same place count whole, without reading their lines.
    std::size_t common_front(const StoryLines& other) const;
    // The same from the back, for lists of equal size (0 otherwise).
    std::size_t common_back(const StoryLines& other) const;

  private:
    void index_run(std::size_t run, std::size_t first);

    std::vector<std::shared_ptr<Run>> runs_;
    std::vector<std::size_t> run_ends_;  // lines up to the end of each run
    std::vector<const StoryLine*> index_;
    bool last_run_growable_ = false;  // made here by push_back and held by no one else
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

// One rectangle of a table's outer rule: the outline of one of its fragments.
struct TableRuleSegment {
    std::uint64_t frame = 0;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    friend bool operator==(const TableRuleSegment&, const TableRuleSegment&) = default;
};

// The table's rule segments in fragment order; the rule is `border` wide.
std::vector<TableRuleSegment> table_rule_segments(const TableLayout& table);

// Consecutive lines of one paragraph with equal keys are decorated together: the key names the frame
// and column, so a paragraph running on into the next column gets a shading box in each.
std::uint64_t grouping_key(const StoryLine& line);

// An inline object copied from the text, with the transform that puts it on its page.
struct PlacedInlineObject {
    model::Item item;
    std::array<double, 6> transform{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    std::uint64_t frame = 0;  // chain frame index
    std::uint64_t block = 0;
    std::uint64_t anchor = 0;  // byte offset of the object in its block's text
};

// Lines [line_begin, line_end) numbered for other blocks than the ones holding them, their block numbers
// rising from `first_block` to `last_block`.
struct LinesNumberedElsewhere {
    std::size_t line_begin = 0;
    std::size_t line_end = 0;
    std::uint64_t first_block = 0;
    std::uint64_t last_block = 0;
};

struct ComposedStory {
    std::optional<std::uint64_t> template_page;
    std::vector<ChainFrame> frames;
    StoryLines lines;
    std::vector<TableLayout> table_layouts;
    std::vector<BlockPlacement> placements;
    std::vector<std::shared_ptr<const std::string>> texts;
    std::vector<FootnoteRef> footnote_refs;
    std::vector<FootnoteArea> footnote_areas;
    std::vector<PlacedInlineObject> inline_objects;
    std::uint64_t story_id = 0;
    bool overset = false;
    // Every line lies in the same chain frame as the line before it or a later one; set by the flow
    // through frames, which knows it from its blocks without reading their lines.
    bool lines_in_frame_order = false;
    // Set while the story's flow is unfinished: it goes on from this page. Past the pages asked for, its
    // lines and placements may still be an earlier composition's, and so is its overset.
    std::optional<std::uint64_t> deferred_page;
    // Left by an unfinished flow after blocks were inserted or removed, in line order; every other line is
    // numbered for the block it came from, whose text it shares.
    std::vector<LinesNumberedElsewhere> numbered_elsewhere;
};

// List counters for levels 0..8, then the footnote counter.
struct NumberingState {
    static constexpr std::size_t kFootnote = 9;
    std::array<std::uint32_t, 10> counters{};
    friend bool operator==(const NumberingState&, const NumberingState&) = default;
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

// The UTC calendar date of a clock reading in seconds since 1970-01-01 00:00:00 UTC; a reading before
// that moment counts as the moment itself.
CompositionDate civil_date(std::int64_t seconds_since_epoch);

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

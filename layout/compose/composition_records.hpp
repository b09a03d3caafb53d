#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/cow_vector.hpp"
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
    model::VerticalAlign vertical_align = model::VerticalAlign::Top;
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
// a write first detaches the run it touches from every other holder. The runs are held in shared chunks,
// each run with its first line and its end counted from the start of its chunk, so a list built again
// much as one before it shares that one's chunks where their runs are the same, and copying it, or
// replacing a few runs in it, costs per chunk, not per run or line: only the line total of each chunk is
// kept outside them.
class StoryLines {
  public:
    using Run = std::vector<StoryLine>;

  private:
    struct RunSlot {
        std::shared_ptr<Run> run;
        const StoryLine* first = nullptr;  // the run's first line, so that reading one reads no run
        std::uint32_t lines = 0;
        std::uint32_t end = 0;  // lines of its chunk's runs up to the end of this one
    };
    using Slots = base::CowVector<RunSlot>;

  public:
    // How many runs a chunk holds, about; for tests that work at chunk edges.
    static constexpr std::size_t runs_per_chunk = Slots::chunk_size;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = StoryLine;
        using difference_type = std::ptrdiff_t;
        using pointer = const StoryLine*;
        using reference = const StoryLine&;

        const_iterator() = default;
        const_iterator(const StoryLines* list, std::size_t index) : list_(list), index_(index) { locate(); }
        reference operator*() const { return at_[index_ - begin_]; }
        pointer operator->() const { return &at_[index_ - begin_]; }
        reference operator[](difference_type n) const { return (*list_)[offset(n)]; }
        const_iterator& operator++() {
            if (++index_ == end_) next_run();
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--() {
            if (index_ == begin_) previous_run();
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            auto before = *this;
            --*this;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = offset(n);
            if (index_ < begin_ || index_ >= end_) locate();
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

      private:
        std::size_t offset(difference_type n) const {
            return static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
        }
        // The run holding the line, so that each step within it costs no search; past the end, none.
        void locate() {
            if (list_ == nullptr) return;
            if (index_ >= list_->size_) return past_end();
            const Found found = list_->find(index_);
            run_ = found.run;
            begin_ = found.begin;
            end_ = found.begin + found.slot->lines;
            at_ = found.slot->first;
        }
        void past_end() {
            run_ = list_->placed_;
            begin_ = end_ = list_->size_;
            at_ = nullptr;
        }
        void next_run() {
            if (index_ >= list_->size_) return past_end();
            const RunSlot& slot = list_->runs_[++run_];
            begin_ = end_;
            end_ += slot.lines;
            at_ = slot.first;
        }
        void previous_run() {
            const RunSlot& slot = list_->runs_[--run_];
            end_ = begin_;
            begin_ -= slot.lines;
            at_ = slot.first;
        }

        const StoryLines* list_ = nullptr;
        std::size_t index_ = 0;
        std::size_t run_ = 0;
        std::size_t begin_ = 0;  // the lines of the run holding it
        std::size_t end_ = 0;
        const StoryLine* at_ = nullptr;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t run_count() const { return placed_; }
    // The lines of the runs before run r.
    std::size_t lines_before_run(std::size_t r) const;
    const StoryLine& operator[](std::size_t i) const {
        const Found found = find(i);
        return found.slot->first[i - found.begin];
    }
    const StoryLine& front() const { return *runs_.front().first; }
    const StoryLine& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

    // Shares a run of lines; it is never changed through this list while another holder has it.
    void append(const std::shared_ptr<const Run>& run) { append(run, run ? run->size() : 0); }
    // The same for a run of `size` lines, known to the caller, so that the run is not read.
    void append(const std::shared_ptr<const Run>& run, std::size_t size);
    void push_back(StoryLine line);
    void clear();
    // Line i for writing: its run is copied first when anyone else holds it.
    StoryLine& mutable_at(std::size_t i);
    // Empties the list to build it again much as `last`: each run then appended where `last` holds the
    // same one is kept in `last`'s chunk, shared. With `runs_added` more runs (or, below zero, fewer) to
    // come than `last` has, they are taken to be added (or removed) where the first run differs.
    // `drop_leftover_runs` lets go of those appending did not reach; until then the list reads as what
    // was appended.
    void reuse_runs(const StoryLines& last, std::ptrdiff_t runs_added = 0);
    void drop_leftover_runs();
    // Runs [first, first + removed) of a list built whole become `added`; the chunks around stay shared.
    void replace_runs(std::size_t first, std::size_t removed,
                      std::span<const std::shared_ptr<const Run>> added);

    // How many lines from the front this list and `other` hold as the very same objects; runs both share
    // at the same place count whole, without reading their lines.
    std::size_t common_front(const StoryLines& other) const;
    // The same from the back, each list counted from its own end, so that lines an edit moved to other
    // places by adding or removing lines before them count too.
    std::size_t common_back(const StoryLines& other) const;

  private:
    struct Found {
        std::size_t run = 0;
        std::size_t begin = 0;  // its first line
        const RunSlot* slot = nullptr;
    };
    // The run holding line i < size(): the chunk by halving the chunks' line totals, then the run by
    // halving the ends within it.
    Found find(std::size_t i) const;
    std::size_t lines_before_chunk(std::size_t c) const { return c == 0 ? 0 : chunk_ends_[c - 1]; }
    // The chunks holding placed runs.
    std::size_t placed_chunks() const { return placed_ == 0 ? 0 : runs_.chunk_of(placed_ - 1) + 1; }
    // The lines up to the end of run r.
    std::size_t run_end(std::size_t r) const { return lines_before_run(r) + runs_[r].lines; }
    // Makes `run` the next run, of `lines` lines.
    void place_run(const std::shared_ptr<const Run>& run, std::size_t lines);
    // The line totals of the chunks before a change, and how many chunks and lines there were.
    struct Before {
        std::vector<std::size_t> chunk_ends;
        std::size_t chunks = 0;
        std::size_t lines = 0;
    };
    // After runs were inserted or removed, the chunks from the one holding run `from` to the one holding
    // run `to`, and the few past it a list cuts again beside a change, get their ends again; a chunk
    // already right, as every shared one is, is not written. The line totals from there on follow: read
    // from the chunks or, given the list `before` the change, moved from there, as the chunks past those
    // few are the ones before.
    void reindex(std::size_t from, std::size_t to, const Before* before = nullptr);
    // The runs of a chunk both lists hold as the very same object, at [r, r + n) in `a` and from `other_r`
    // in `b` (`forward`), or ending at r and `other_r`, the lines before each run alike: n, or 0.
    static std::size_t whole_chunk_at(const StoryLines& a, std::size_t r, const StoryLines& b,
                                      std::size_t other_r, bool forward);

    // Runs past the first `placed_` are left from `reuse_runs`.
    Slots runs_;
    std::vector<std::size_t> chunk_ends_;  // lines up to the end of each chunk's placed runs
    std::size_t placed_ = 0;
    std::size_t size_ = 0;
    bool last_run_growable_ = false;  // made here by push_back and held by no one else
    std::ptrdiff_t runs_added_ = 0;   // as given to reuse_runs, until the first run that differs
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

// Resolved cell settings after table style, cell style chain and the cell's own; where nothing sets them,
// what a table shows: half a point of black around an inset of 4 pt.
struct ResolvedCellProps {
    std::optional<model::Paint> fill;
    double inset = 4.0;
    std::optional<model::VerticalAlign> vertical;
    double stroke_width = 0.5;
    model::Paint stroke = model::Solid{model::SwatchRef{1}, 1.0f};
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
    // The link ranges of each paragraph, as its text; none at all when no paragraph of the cell links.
    std::vector<std::vector<LinkRange>> links;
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

// The composed text of each block, in shared chunks: a result built again much as the last one shares
// that one's chunks where their texts are the same.
using ComposedTexts = base::CowVector<std::shared_ptr<const std::string>>;

struct ComposedStory {
    std::optional<std::uint64_t> template_page;
    // In shared chunks: a result composed again shares every frame whose content bottom stayed.
    base::CowVector<ChainFrame> frames;
    StoryLines lines;
    std::vector<TableLayout> table_layouts;
    // By block, in shared chunks: a result gathered again after a few blocks changed shares the rest.
    base::CowVector<BlockPlacement> placements;
    ComposedTexts texts;
    std::vector<FootnoteRef> footnote_refs;
    std::vector<FootnoteArea> footnote_areas;
    std::vector<PlacedInlineObject> inline_objects;
    std::uint64_t story_id = 0;
    bool overset = false;
    // Every line lies in the same chain frame as the line before it or a later one; set by the flow
    // through frames, which knows it from its blocks without reading their lines.
    bool lines_in_frame_order = false;
    // The frames' pages never fall along the thread, so the frames on a page are found by halving; set
    // once for the frames built, not read from them at each composition.
    bool frames_in_page_order = false;
    // Each frame lies on the page after the one before it, so any frames from one to the last lie on every
    // page between theirs and on no other; set with the one above.
    bool frames_one_a_page = false;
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

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/cow_vector.hpp"
#include "layout/compose/block_expansion.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/compose/note_and_ref_blocks.hpp"
#include "layout/model/document.hpp"
#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/frame_regions.hpp"
#include "text_engine/layout_records.hpp"

namespace layout::compose {

struct StoryCacheKey {
    std::uint64_t story = 0;
    std::optional<std::uint64_t> template_page;
    friend bool operator==(const StoryCacheKey&, const StoryCacheKey&) = default;
};

struct StoryCacheKeyHash {
    std::size_t operator()(const StoryCacheKey& key) const noexcept {
        std::size_t h = std::hash<std::uint64_t>{}(key.story);
        if (key.template_page)
            h ^= std::hash<std::uint64_t>{}(*key.template_page + 1) * 0x9E3779B97F4A7C15ull;
        return h;
    }
};

// The lowest content of a block in one chain frame.
struct FrameBottom {
    std::uint64_t frame = 0;
    double bottom = 0.0;
};

// The lowest content of a block in each chain frame it reaches, in line order. The first two are held
// inline: nearly every block lies in one or two frames, and the walk over every block that gathers the
// frames' bottoms then reads no memory of its own per block.
class FrameBottoms {
  public:
    void lower(std::uint64_t frame, double bottom);
    template <typename Visit>
    void each(Visit&& visit) const {
        for (std::size_t i = 0; i < std::min<std::size_t>(count_, near_.size()); ++i) visit(near_[i]);
        for (const FrameBottom& b : far_) visit(b);
    }

  private:
    std::array<FrameBottom, 2> near_{};
    std::size_t count_ = 0;
    std::vector<FrameBottom> far_;
};

// A block's composed lines, shared with every story result that reuses them (never null), with what the
// story result needs of them kept beside, so that reusing a block does not read its lines again.
struct BlockLines {
    std::shared_ptr<const StoryLines::Run> lines = std::make_shared<const StoryLines::Run>();
    std::shared_ptr<const std::string> text;
    FrameBottoms bottoms;  // baseline plus descent
    std::optional<std::uint64_t> last_frame;
    std::size_t line_count = 0;  // kept beside, so that a walk over every block reads no lines
    bool in_frame_order = true;  // no line lies in an earlier frame than the line before it
    std::uint64_t numbered = 0;  // the block number its lines carry
    // The first line's frame, x and top (baseline less ascent), when there is a line.
    std::uint64_t first_frame = 0;
    float first_x = 0.0f;
    double first_top = 0.0;

    static BlockLines of(std::shared_ptr<const StoryLines::Run> lines,
                         std::shared_ptr<const std::string> text);
};

struct BlockResult {
    std::optional<std::uint64_t> page;
    std::variant<BlockLines, TableLayout> content;
    text_engine::LayoutCursor start;
    std::uint64_t content_key = 0;
    bool started_anew = false;  // a paragraph that starts in a new column, frame or page: `start` is past it
};

// What a block's expansion read besides the block itself and the numbering before it, for blocks
// that show nothing page-dependent.
struct ExpansionInputs {
    model::Styles styles;
    std::vector<model::TextVariable> variables;
    model::FileInfo info;
    CompositionJob job;
    friend bool operator==(const ExpansionInputs&, const ExpansionInputs&) = default;
};

// One block as the last pass expanded it, kept so that a later pass with the same block, numbering and
// inputs takes the expansion and its key instead of making them again. The block itself is kept in the
// entry's `expanded_blocks`.
struct ExpansionMemo {
    NumberingState numbering_before;
    NumberingState numbering_after;
    bool page_dependent = false;
    bool keeps_with_next = false;  // a paragraph whose format keeps it with the next
    bool has_objects = false;      // the expansion holds inline objects
    bool has_footnotes = false;    // the expansion holds footnote references
    bool breaks_run = false;       // a table, or a paragraph that starts in a new column, frame or page
    std::shared_ptr<const ExpandedBlock> expanded;  // none until first made
    std::uint64_t content_key = 0;
};

// Every block of a story as one pass expanded it, as the flow reads them. The expansions are held by the
// entry's memos, which outlive the pass; reading them through plain pointers spares touching every
// block's count on each pass.
struct ResolvedBlocks {
    std::vector<const ExpandedBlock*> resolved;
    std::vector<std::uint64_t> keys;
    std::vector<char> keeps;                  // not packed: a Return inserts an entry before most of them
    std::vector<std::size_t> with_objects;    // blocks that hold inline objects
    std::vector<std::size_t> with_footnotes;  // blocks that hold footnote references
    std::vector<std::size_t> run_breaks;      // as the flow reads them
    std::size_t page_dependent = 0;           // blocks whose expansion shows something page-dependent
};

// A flow stopped before `from`, past the pages needed then: the results from `from` on are still those of
// an earlier composition, and the flow goes on at `cursor`. With `numbered` false, some of those results
// hold lines numbered for blocks inserted or removed before them, so they are only moved, never taken
// back whole.
struct DeferredFlow {
    std::size_t from = 0;
    text_engine::LayoutCursor cursor;
    bool numbered = true;
};

// The text engine's frames for a chain, with their keys and column regions, kept while the chain, its
// items and what frames read of the document (pages, templates, layers, object styles, setup) stay the
// same. The copies of the lists share their chunks and keep the items they point to alive.
struct BuiltFrames {
    std::vector<ChainFrame> chain;
    std::vector<const model::Item*> items;
    std::vector<double> reservations;
    model::PageList pages;
    std::vector<model::Master> masters;
    std::vector<model::Layer> layers;
    model::StyleList<model::ObjectStyle> object_styles;
    model::Setup setup;
    std::vector<text_engine::Frame> frames;
    std::vector<std::uint64_t> keys;
    std::vector<text_engine::ColumnRect> regions;
    std::vector<text_engine::TextRegion> text_regions;
    bool balanced = false;         // some frame asks for balanced columns
    bool pages_in_order = false;   // the chain's pages never fall along it
    bool one_a_page = false;       // each frame lies on the page after the one before it
    std::size_t uniform_from = 0;  // as `uniform_regions_from` finds it in `text_regions`
    bool some_aligned = false;     // some frame may move its lines to its middle or bottom
    // The placement order the chain came from, when known: a chain from the same one is the same.
    std::uint64_t chain_serial = 0;

    bool built_from(const model::Document& document, const std::vector<ChainFrame>& chain_now,
                    const std::vector<const model::Item*>& items_now,
                    const std::vector<double>& reservations_now, std::uint64_t chain_serial_now = 0) const;
    // Whether all they were built from besides the chain is the same.
    bool built_around(const model::Document& document, const std::vector<double>& reservations_now) const;
};

// The frames of the last result: the built chain with the content bottoms and the overset then.
struct ResultFrames {
    std::shared_ptr<const BuiltFrames> built;
    base::CowVector<ChainFrame> frames;
    std::vector<double> bottoms;
};

// The results a flow changed since the story's result was last gathered from them: those before `from`
// are the same, and so are those from `to_old` on, which now stand from `to_new` on.
struct ChangedResults {
    std::size_t from = 0;
    std::size_t to_old = 0;
    std::size_t to_new = 0;
};

// What the story's result read of one block's result, beside the others in one list, so that gathering the
// result again after a few blocks changed reads none of the other results.
struct GatheredBlock {
    std::uint64_t numbered = 0;
    std::uint64_t first_frame = 0;
    std::uint64_t last_frame = 0;
    std::uint32_t line_count = 0;
    std::uint32_t runs_before = 0;  // blocks before this one that hold lines
    bool in_frame_order = true;
};

// Runs added (or, below zero, removed) before the blocks from `from` on, not yet counted in their
// `runs_before`.
struct RunsShift {
    std::size_t from = 0;
    std::int64_t runs = 0;
};

// The story's result as last gathered from the block results, by block, and the frames it was gathered
// in; the lines and texts are the entry's `last_lines` and `last_texts`.
struct GatheredStory {
    std::shared_ptr<const BuiltFrames> frames;
    // In chunks, so that a block inserted or removed moves the chunks after it, not every later block;
    // the runs it adds or removes before them are noted in `runs_shifts` rather than in each.
    base::CowVector<GatheredBlock> blocks;
    base::CowVector<BlockPlacement> placements;
    std::vector<double> bottoms;  // each chain frame's content bottom from its lines alone
    bool in_frame_order = false;  // every line, as after any finished flow
    // The lines an unfinished flow left numbered for other blocks, as in the result.
    std::vector<LinesNumberedElsewhere> numbered_elsewhere;
    std::vector<RunsShift> runs_shifts;
};

struct StoryCacheEntry {
    std::vector<std::uint64_t> frame_keys;
    // The page of each frame and the frames' region count when last flowed: with both as before, the
    // results in the frames after those whose keys changed still hold at the same region indices.
    std::vector<std::uint64_t> frame_pages;
    std::size_t region_count = 0;
    // By block, in chunks: a paragraph split or joined moves the chunks after it, not every later result.
    base::CowVector<BlockResult> blocks;
    std::size_t block_count = 0;  // the story's blocks when last laid out, placed or not
    text_engine::LayoutCursor end;
    bool overset = false;
    std::optional<ExpansionInputs> expansion_inputs;
    // By block, in chunks: a block inserted or removed moves the chunks after it, not every later memo.
    base::CowVector<ExpansionMemo> expansions;
    model::BlockList expanded_blocks;        // the blocks the expansions were made from, sharing chunks
    std::optional<ResolvedBlocks> resolved;  // the last pass over those blocks, with those memos
    std::optional<DeferredFlow> deferred;
    // The results at the front known to hold the content keys the pass holds for their blocks, and the
    // blocks at the story's end whose results are known to (those results moved by the blocks added or
    // removed since the last flow), so that a flow after an edit or in a later slice compares only the
    // others.
    std::size_t keyed_front = 0;
    std::size_t keyed_back = 0;
    std::shared_ptr<const BuiltFrames> built_frames;
    // The lines and texts of the last result, which the next one is built as much like as its blocks
    // allow, and the empty text it gave blocks without lines.
    StoryLines last_lines;
    ComposedTexts last_texts;
    std::shared_ptr<const std::string> no_text;
    // Set when the last result was gathered with no table and no more results than blocks; with it, what the
    // flows changed since, none when nothing did.
    std::optional<GatheredStory> gathered;
    std::optional<ChangedResults> changed;
    ResultFrames result_frames;
};

// Notes that results [from, to_old) were replaced by [from, to_new), after what was noted before.
void note_changed_results(StoryCacheEntry& entry, ChangedResults change);

// The frames of a story's thread in placement order as last found, kept while the pages, the object
// styles and the thread stay the same: finding them looks up every item of every page. The copy of the
// pages shares their chunks and keeps the items the frames point to alive.
struct PlacementOrderMemo {
    model::PageList pages;
    model::StyleList<model::ObjectStyle> object_styles;
    std::vector<model::Id> frames;
    std::vector<ChainFrameRef> chain;
    std::uint64_t serial = 0;  // new for every order found, so frames built from it are known alike
};

// The working lists of a story's flow, kept from one flow to the next so that an edit's flow lays its lines
// and results into memory it used before instead of into fresh blocks at every key.
struct FlowScratch {
    std::vector<text_engine::ComposedLine> lines;
    std::vector<BlockResult> results;
};

class WorkerFonts;

// The cache entries of the footnote passes of one story, by pass; the final pass's entry is held in the
// story cache instead.
struct FootnotePassEntries {
    std::vector<std::optional<StoryCacheEntry>> passes;
    std::size_t final_pass = 0;
};

// Long-lived state of composition: fonts, hyphenation, the per-story cache and the document-wide values.
struct LayoutContext {
    explicit LayoutContext(text_engine::FontCollection collection) : fonts(std::move(collection)) {}

    text_engine::FontCollection fonts;
    text_engine::HyphenationCache hyphenation;
    std::unordered_map<StoryCacheKey, StoryCacheEntry, StoryCacheKeyHash> stories;
    VariableValues variables;
    // When set, a story whose flow after an edit only moves earlier lines may stop past this page and
    // keep its earlier results there; later passes go on from where it stopped.
    std::optional<std::uint64_t> needed_through_page;
    // Asked now and then by such a flow; once it says input is waiting, the flow stops past the page it
    // has reached instead, so the input is not held up, and a later pass goes on from there.
    std::function<bool()> input_waiting;
    std::uint64_t paragraphs_this_pass = 0;
    std::uint64_t paragraphs_total = 0;
    // The font collections of the threads that prepare paragraphs ahead, made on first use.
    std::shared_ptr<WorkerFonts> worker_fonts;
    // Whether those threads make the content of the lines they break ahead too, so that the caller's
    // thread, which places paragraph after paragraph, only takes it. Set for a whole document's
    // composition, where that thread bounds the time; an edit lays out few paragraphs and keeps it off.
    bool build_lines_ahead = false;
    // Per story with footnotes, the cache entries of its footnote passes but the final one, which is in
    // `stories`: every pass keeps frames of its own, so each comes from its own entry.
    std::unordered_map<StoryCacheKey, FootnotePassEntries, StoryCacheKeyHash> footnote_passes;
    // Per story, which blocks hold footnotes and cross-references.
    NoteAndRefBlocksByStory note_and_ref_blocks;
    // Per story shown in page frames, its thread's frames.
    std::unordered_map<model::Id, PlacementOrderMemo> placement_orders;
    std::uint64_t placement_orders_found = 0;
    FlowScratch flow_scratch;
};

// The key of a block's resolved content: 0 for a paragraph that yielded nothing, 1 when it could not be
// written, else the fingerprint hash. A table's key holds the styles too: its record only names the table,
// cell and paragraph styles it is laid out with.
std::uint64_t content_key(const ExpandedBlock& resolved, const model::Block& stored,
                          const model::Styles& styles);

std::uint64_t frame_key(const text_engine::Frame& frame, std::uint64_t page_index);

// Removes the story's entry from the cache, or gives a new one.
StoryCacheEntry take_entry(LayoutContext& context, const StoryCacheKey& key);
void store_entry(LayoutContext& context, const StoryCacheKey& key, StoryCacheEntry entry);

// None: nothing changed. Otherwise the block to flow from, with the entry left as it is.
std::optional<std::uint64_t> restart_index(const StoryCacheEntry& entry,
                                           const std::vector<std::uint64_t>& content_keys,
                                           const std::vector<std::uint64_t>& frame_keys,
                                           const std::vector<text_engine::ColumnRect>& regions,
                                           const std::vector<char>& keeps_with_next);

// None: nothing changed. Otherwise the block to flow from; the entry is cut to it and takes the new
// frame keys. `keeps_with_next[i]` tells whether block i is a paragraph that keeps with the next.
std::optional<std::uint64_t> restart_point(StoryCacheEntry& entry,
                                           const std::vector<std::uint64_t>& content_keys,
                                           const std::vector<std::uint64_t>& frame_keys,
                                           const std::vector<text_engine::ColumnRect>& regions,
                                           const std::vector<char>& keeps_with_next);

std::uint64_t expansion_page(const StoryCacheEntry& entry, std::uint64_t block,
                             std::optional<std::uint64_t> template_page,
                             const std::vector<ChainFrame>& frames);

// Marks results whose text now lands on another page than it was expanded for; true when another pass
// is needed.
bool recheck_pages(StoryCacheEntry& entry, const std::vector<ChainFrame>& frames);

bool same_cursor(const text_engine::LayoutCursor& a, const text_engine::LayoutCursor& b);

}  // namespace layout::compose

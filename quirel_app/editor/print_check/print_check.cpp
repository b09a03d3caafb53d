#include "quirel_app/editor/print_check/print_check.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "layout/compose/object_style.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/print_check.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/templates.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/editor/editor.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::print_check {

namespace {

using namespace layout::model;

constexpr double kTiny = 1e-9;

// Families in order of first use. Runs mostly take their paragraph's family, so the last family
// added is checked before the set.
class FamilyList {
  public:
    void add(const std::string& family) {
        if (family.empty() || (!order_.empty() && order_.back() == family)) return;
        if (seen_.insert(family).second) order_.push_back(family);
    }
    const std::vector<std::string>& families() const { return order_; }

  private:
    std::vector<std::string> order_;
    std::unordered_set<std::string> seen_;
};

// Resolved families by paragraph style, and by paragraph and character style.
class FamilyResolver {
  public:
    explicit FamilyResolver(const StyleSheet& sheet) : sheet_(sheet) {}

    const TextFormat& paragraph(const std::optional<std::string>& style) {
        const std::string key = style.value_or(std::string());
        auto found = paragraphs_.find(key);
        if (found == paragraphs_.end())
            found = paragraphs_.emplace(key, resolve_para_format(sheet_, style, ParaProps{}).character).first;
        return found->second;
    }

    const std::string& run(const std::optional<std::string>& para_style, const Run& run) {
        const TextFormat& base = paragraph(para_style);
        if (run.props->font) return run.props->font->family;
        if (!run.style) return base.font.family;
        std::string key = para_style.value_or(std::string());
        key.push_back('\0');
        key += *run.style;
        auto found = runs_.find(key);
        if (found == runs_.end())
            found = runs_
                        .emplace(std::move(key),
                                 resolve_char_format(sheet_.character_styles, base, run.style, CharProps{})
                                     .font.family)
                        .first;
        return found->second;
    }

  private:
    const StyleSheet& sheet_;
    std::unordered_map<std::string, TextFormat> paragraphs_;
    std::unordered_map<std::string, std::string> runs_;
};

void add_paragraph_families(const Para& para, FamilyResolver& resolver, FamilyList& families) {
    families.add(resolver.paragraph(para.style).font.family);
    for (const Run& run : para.runs) families.add(resolver.run(para.style, run));
}

void add_block_families(const Block& block, FamilyResolver& resolver, FamilyList& families) {
    if (const Para* para = std::get_if<Para>(&block)) {
        add_paragraph_families(*para, resolver, families);
    } else if (const Table* table = std::get_if<Table>(&block)) {
        for (const Cell& cell : table->cells)
            for (const Para& cell_para : cell.paragraphs)
                add_paragraph_families(cell_para, resolver, families);
    }
}

std::vector<std::string> families_in_use(const Document& document) {
    FamilyList families;
    FamilyResolver resolver(document.styles.sheet);
    families.add(document.styles.sheet.base_character.font.family);
    for (const auto& story : document.stories)
        for (const Block& block : story->blocks) add_block_families(block, resolver, families);
    return families.families();
}

// The entry `kept` holds for a chunk: at the same place first, else by address, since a chunk put in
// or taken out before it moves the places after it; the addresses are indexed only when needed.
template <typename Entry, typename T>
class ChunkMatcher {
  public:
    explicit ChunkMatcher(std::vector<Entry>& kept) : kept_(kept) {}

    Entry* find(std::size_t place, const T* chunk) {
        if (place < kept_.size() && kept_[place].chunk == chunk) return &kept_[place];
        if (!indexed_) {
            for (std::size_t i = 0; i < kept_.size(); ++i) by_address_.emplace(kept_[i].chunk, i);
            indexed_ = true;
        }
        const auto at = by_address_.find(chunk);
        return at == by_address_.end() ? nullptr : &kept_[at->second];
    }

  private:
    std::vector<Entry>& kept_;
    std::unordered_map<const T*, std::size_t> by_address_;
    bool indexed_ = false;
};

using BlockChunk = PrintCheckMemo::BlockChunk;

std::vector<std::string> chunk_family_list(std::span<const Block> chunk, FamilyResolver& resolver) {
    FamilyList own;
    for (const Block& block : chunk) add_block_families(block, resolver, own);
    return own.families();
}

template <typename F>
void for_each_block_chunk(const Document& document, F&& f) {
    for (const auto& story : document.stories)
        for (std::size_t c = 0; c < story->blocks.chunk_count(); ++c) f(story->blocks.chunk(c));
}

// Brings `chunks` to the document's chunks of blocks, story after story, each with its families; a
// chunk `chunks` holds keeps its list. True when the lists are those it held, place for place. `chunks`
// holds the chunks of `was`.
bool update_chunk_families(const Document& document, const Document& was, std::vector<BlockChunk>& chunks) {
    FamilyResolver resolver(document.styles.sheet);
    std::size_t count = 0;
    for (const auto& story : document.stories) count += story->blocks.chunk_count();
    if (count == chunks.size()) {
        // Places unchanged, as after a keystroke: only the chunks replaced are looked at. A story's chunks
        // that `was` holds alike from its front and its back, at the places they held, are passed over a
        // group at a time, not one by one: a keystroke changes one chunk of a book's thousands.
        bool same = true;
        std::size_t place = 0;
        std::size_t place_was = 0;
        for (std::size_t s = 0; s < document.stories.size(); ++s) {
            const BlockList& blocks = document.stories[s]->blocks;
            const std::size_t n = blocks.chunk_count();
            std::size_t front = 0;
            std::size_t back = 0;
            if (s < was.stories.size()) {
                const BlockList& before = was.stories[s]->blocks;
                if (place == place_was && before.chunk_count() == n) {
                    front = same_front_chunks(blocks, before);
                    back = std::min(same_back_chunks(blocks, before), n - front);
                }
                place_was += before.chunk_count();
            }
            for (std::size_t c = front; c < n - back; ++c) {
                const std::span<const Block> chunk = blocks.chunk(c);
                BlockChunk& mine = chunks[place + c];
                if (mine.chunk == chunk.data()) continue;
                mine.chunk = chunk.data();
                std::vector<std::string> families = chunk_family_list(chunk, resolver);
                same = same && families == mine.families;
                mine.families = std::move(families);
            }
            place += n;
        }
        return same;
    }
    std::vector<BlockChunk> now;
    now.reserve(count);
    ChunkMatcher<BlockChunk, Block> matcher(chunks);
    for_each_block_chunk(document, [&](std::span<const Block> chunk) {
        const BlockChunk* found = matcher.find(now.size(), chunk.data());
        now.push_back({chunk.data(), found ? found->families : chunk_family_list(chunk, resolver)});
    });
    chunks = std::move(now);
    return false;
}

// Families in order of first use: the order of first use over the chunks' own lists is the order over
// all blocks.
std::vector<std::string> merged_families(const Document& document, const std::vector<BlockChunk>& chunks) {
    FamilyList families;
    families.add(document.styles.sheet.base_character.font.family);
    for (const BlockChunk& chunk : chunks)
        for (const std::string& family : chunk.families) families.add(family);
    return families.families();
}

// The page's bleed on each side, inside and outside placed by the page's hand.
Insets page_bleed(const Setup& setup, std::size_t page) {
    Insets bleed{std::abs(setup.bleed.top), std::abs(setup.bleed.left), std::abs(setup.bleed.bottom),
                 std::abs(setup.bleed.right)};
    if (is_left_page(setup, page)) std::swap(bleed.left, bleed.right);
    return bleed;
}

bool paints(const std::optional<Paint>& paint) {
    return paint && !std::holds_alternative<NoPaint>(*paint);
}

bool stops_at_edge(const Rect& box, const PageSize& size, const Insets& bleed) {
    const auto touches = [](double edge, double at, double side_bleed) {
        return std::abs(edge - at) < kEdgeTolerance && side_bleed > kEdgeTolerance;
    };
    return touches(box.x0, 0.0, bleed.left) || touches(box.y0, 0.0, bleed.top) ||
           touches(box.x1, size.width, bleed.right) || touches(box.y1, size.height, bleed.bottom);
}

double effective_ppi(const ImageFrame& frame, const Item& item, const PictureAsset& asset) {
    const double w = asset.width;
    const double h = std::max<double>(asset.height, 1.0);
    const double frame_w = item.bounds.x1 - item.bounds.x0;
    const double frame_h = item.bounds.y1 - item.bounds.y0;
    double drawn = w;
    switch (frame.fit) {
        case ImageFit::Manual:
            drawn = w * (std::isfinite(frame.scale) && frame.scale > 0.0 ? frame.scale : 1.0);
            break;
        case ImageFit::FillProportionally:
            drawn = w * std::max(frame_w / w, frame_h / h);
            break;
        case ImageFit::FitProportionally:
            drawn = w * std::min(frame_w / w, frame_h / h);
            break;
        case ImageFit::Center:
            drawn = w;
            break;
        case ImageFit::Stretch:
            drawn = frame_w;
            break;
    }
    const double scale = std::max(std::hypot(item.transform.a, item.transform.b), kTiny);
    return w / std::max(drawn * scale / 72.0, kTiny);
}

double colour_ink(const Color& colour) {
    const auto cmyk_ink = [](const Cmyk& c, double tint) { return (c.c + c.m + c.y + c.k) * tint * 100.0; };
    if (const Process* process = std::get_if<Process>(&colour)) {
        if (const Cmyk* cmyk = std::get_if<Cmyk>(process)) return cmyk_ink(*cmyk, 1.0);
    } else if (const Spot* spot = std::get_if<Spot>(&colour)) {
        if (const Cmyk* cmyk = std::get_if<Cmyk>(&spot->alternate))
            return cmyk_ink(*cmyk, std::clamp<double>(spot->tint, 0.0, 1.0));
    }
    return 0.0;
}

double most_ink(const layout::compose::ResolvedAppearance& look, const SwatchBook& swatches) {
    double most = 0.0;
    const auto add = [&](const std::optional<Paint>& paint) {
        if (!paint) return;
        for (const PaintColor& colour : paint_colors(*paint, swatches))
            most = std::max(most, colour_ink(colour));
    };
    add(look.fill);
    if (look.stroke.width > 0.0) add(look.stroke.paint);
    return most;
}

class ItemChecker {
  public:
    ItemChecker(const Document& document, double min_ppi, std::vector<Finding>& out)
        : document_(document), min_ppi_(min_ppi), out_(out) {
        for (const Layer& layer : document.layers)
            layer_prints_.emplace(layer.id, layer.visible && layer.printable);
        for (const PictureAsset& asset : document.assets) assets_.emplace(asset.id, &asset);
    }

    void check_page(std::size_t page) {
        size_ = page_size(document_, page);
        bleed_ = page_bleed(document_.setup, page);
        page_ = page;
        for (const PageDisplayItem& shown : page_display_items(document_, page)) check_tree(*shown.item);
    }

  private:
    void check_tree(const Item& item) {
        // A hidden group hides what it holds.
        if (item.hidden) return;
        check_item(item);
        if (const Group* group = as_group(item))
            for (const Item& member : group->items) check_tree(member);
    }

    bool prints(const Item& item) const {
        const auto found = layer_prints_.find(item.layer);
        return found == layer_prints_.end() || found->second;
    }

    void add(const Item& item, FindingKind kind, bool error) {
        out_.push_back(Finding{page_, item.id, std::move(kind), error});
    }

    void check_item(const Item& item) {
        if (!prints(item)) return;
        const Rect box = item_extent(item);
        const bool outside =
            box.x1 <= 0.0 || box.x0 >= size_.width || box.y1 <= 0.0 || box.y0 >= size_.height;
        if (outside && !as_group(item)) {
            add(item, OffPage{}, false);
            return;
        }
        const auto look = layout::compose::resolve_object_style(document_.styles.objects, item);
        const ImageFrame* picture = as_image_frame(item);
        const bool painted =
            picture || paints(look.fill) || (paints(look.stroke.paint) && look.stroke.width > 0.0);
        if (painted && stops_at_edge(box, size_, bleed_)) add(item, StopsAtEdge{}, false);
        if (picture) check_picture(item, *picture);
        const double ink = most_ink(look, document_.swatches);
        if (ink > kInkLimit) add(item, TooMuchInk{static_cast<float>(std::round(ink))}, false);
    }

    void check_picture(const Item& item, const ImageFrame& picture) {
        const auto found = picture.asset ? assets_.find(*picture.asset) : assets_.end();
        if (found == assets_.end() || found->second->width == 0 || found->second->data->empty()) {
            add(item, MissingPicture{}, true);
            return;
        }
        const double ppi = effective_ppi(picture, item, *found->second);
        if (min_ppi_ > ppi) add(item, LowResolution{std::round(ppi)}, false);
    }

    const Document& document_;
    double min_ppi_;
    std::vector<Finding>& out_;
    std::unordered_map<Id, bool> layer_prints_;
    std::unordered_map<Id, const PictureAsset*> assets_;
    PageSize size_;
    Insets bleed_;
    std::uint64_t page_ = 0;
};

void add_overset(const Document& document, std::span<const layout::compose::ComposedStory> composition,
                 std::vector<Finding>& out) {
    for (const auto& composed : composition) {
        if (!composed.overset) continue;
        Finding finding{std::nullopt, std::nullopt, Overset{composed.story_id}, true};
        const Story* story = find_story(document, composed.story_id);
        if (story && !story->frames.empty()) finding.item = story->frames.back();
        if (!composed.frames.empty()) finding.page = composed.frames.back().page_index;
        out.push_back(std::move(finding));
    }
}

}  // namespace

std::vector<Finding> check_document(const Document& document,
                                    std::span<const layout::compose::ComposedStory> composition,
                                    const FontKnown& font_known, double min_ppi) {
    std::vector<Finding> out;
    add_overset(document, composition, out);
    for (const std::string& family : families_in_use(document))
        if (!font_known(family))
            out.push_back(Finding{std::nullopt, std::nullopt, MissingFont{family}, true});
    ItemChecker checker(document, min_ppi, out);
    for (std::size_t page = 0; page < document.pages.size(); ++page) checker.check_page(page);
    sort_print_findings(out, [](const Finding& f) { return PrintFindingOrder{f.error, f.page}; });
    return out;
}

std::vector<Finding> check_document(const Document& document,
                                    std::span<const layout::compose::ComposedStory> composition,
                                    const FontKnown& font_known, double min_ppi, PrintCheckMemo& memo) {
    const Document& was = memo.checked;
    // A paragraph's family follows the style sheet; an item's findings follow its page's place, the
    // least resolution, the setup, templates, layers, pictures, object styles and swatches.
    const bool same_sheet = was.styles.sheet == document.styles.sheet;
    const bool same_pages = memo.min_ppi == min_ppi && was.setup == document.setup &&
                            was.layers == document.layers && was.masters == document.masters &&
                            was.assets == document.assets && was.styles.objects == document.styles.objects &&
                            was.swatches == document.swatches;
    std::vector<Finding> out;
    add_overset(document, composition, out);
    // Within one sheet a chunk of blocks names the same families; the list of all of them changes only
    // when a chunk's list does, which a keystroke seldom makes.
    if (!same_sheet) memo.blocks.clear();
    const bool same_families = update_chunk_families(document, was, memo.blocks) && same_sheet && memo.holds;
    std::vector<std::string> families =
        same_families ? std::move(memo.families) : merged_families(document, memo.blocks);
    for (const std::string& family : families)
        if (!font_known(family))
            out.push_back(Finding{std::nullopt, std::nullopt, MissingFont{family}, true});

    std::vector<PrintCheckMemo::PageChunk> pages;
    pages.reserve(document.pages.chunk_count());
    std::vector<PrintCheckMemo::PageChunk> no_pages;
    ChunkMatcher<PrintCheckMemo::PageChunk, Page> matcher(same_pages ? memo.pages : no_pages);
    std::vector<Finding> chunk_findings;
    ItemChecker checker(document, min_ppi, chunk_findings);
    std::size_t first = 0;
    for (std::size_t c = 0; c < document.pages.chunk_count(); ++c) {
        const std::span<const Page> chunk = document.pages.chunk(c);
        PrintCheckMemo::PageChunk* found = matcher.find(c, chunk.data());
        PrintCheckMemo::PageChunk& mine = pages.emplace_back();
        mine.chunk = chunk.data();
        mine.first = first;
        if (found && found->first == first) {
            mine.findings = std::move(found->findings);
        } else {
            chunk_findings.clear();
            for (std::size_t page = first; page < first + chunk.size(); ++page) checker.check_page(page);
            mine.findings = chunk_findings;
        }
        out.insert(out.end(), mine.findings.begin(), mine.findings.end());
        first += chunk.size();
    }
    sort_print_findings(out, [](const Finding& f) { return PrintFindingOrder{f.error, f.page}; });
    // Holding the state keeps its chunks, so no address in the memo can come back for another chunk.
    memo.checked = document;
    memo.min_ppi = min_ppi;
    memo.pages = std::move(pages);
    memo.families = std::move(families);
    memo.holds = true;
    return out;
}

Findings print_check_findings(Editor& editor, gui::App& app) {
    DocumentTab* tab = editor.current();
    if (!tab || tab->history().edited_template) return std::make_shared<const std::vector<Finding>>();
    PrintCheckCache& cache = tab->print_check;
    const std::uint64_t counter = tab->history().edit_count;
    if (cache.findings && cache.counter == counter) return cache.findings;
    const StepLayout& layout = current_layout(*tab);
    const auto& fonts = tab->text_context.layout;
    // A family that fontconfig stands in for with a metric-compatible one (Liberation Sans for Arial)
    // sets its text on the same lines, so it is not missing.
    const FontKnown known = [&](std::string_view family) {
        return !fonts || fonts->fonts.resolve_family_name(family).has_value();
    };
    std::span<const layout::compose::ComposedStory> stories;
    if (layout.composition) stories = *layout.composition;
    if (!cache.memo) cache.memo = std::make_shared<PrintCheckMemo>();
    cache.findings = std::make_shared<const std::vector<Finding>>(
        check_document(tab->history().current_state().layout, stories, known,
                       shell::current_settings(app).min_ppi, *cache.memo));
    cache.counter = counter;
    ++cache.computations;
    return cache.findings;
}

}  // namespace quirel_app::editor::print_check

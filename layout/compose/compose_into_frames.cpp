#include "layout/compose/compose_into_frames.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include "layout/compose/block_resolution.hpp"
#include "layout/compose/flow_blocks.hpp"
#include "layout/compose/frame_build.hpp"
#include "layout/compose/gathered_story.hpp"

namespace layout::compose {

namespace {

using text_engine::ColumnRect;

geometry::Affine affine_of(const std::array<double, 6>& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

// Its glyphs and decorations sit on its baseline and move with it.
void move_line(text_engine::ComposedLine& line, float amount) {
    line.baseline += amount;
}

// Whether `now` holds the frames of `before` unchanged but for the pages they lie on, as after pages were
// added or removed around them, with the pages keeping their order among the frames: the flow then breaks
// and places every line as before, forced starts on a next page included.
bool only_pages_renumbered(const BuiltFrames& before, const BuiltFrames& now) {
    const std::size_t n = now.chain.size();
    if (before.chain.size() != n || before.frames.size() != n || now.frames.size() != n ||
        before.reservations != now.reservations || before.balanced != now.balanced)
        return false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pages;  // the page before, the page now
    pages.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        ChainFrame moved = before.chain[i];
        moved.page_index = now.chain[i].page_index;
        if (!(moved == now.chain[i]) || !same_frame(before.frames[i], now.frames[i])) return false;
        pages.emplace_back(before.chain[i].page_index, now.chain[i].page_index);
    }
    std::ranges::sort(pages);
    for (std::size_t i = 1; i < n; ++i) {
        const bool same_before = pages[i - 1].first == pages[i].first;
        if (same_before ? pages[i - 1].second != pages[i].second : pages[i - 1].second >= pages[i].second)
            return false;
    }
    return true;
}

// The frames built anew; those alike the frames built `before` at the same place in the chain, as after
// pages were added before them, take their keys from there.
std::shared_ptr<const BuiltFrames> built_frames(const model::Document& document,
                                                std::vector<ChainFrame> chain_frames,
                                                std::vector<const model::Item*> item_list,
                                                const std::vector<double>& reservations,
                                                std::uint64_t chain_serial, const BuiltFrames* before) {
    auto built = std::make_shared<BuiltFrames>();
    built->chain = std::move(chain_frames);
    built->items = std::move(item_list);
    const std::vector<ChainFrame>& chain = built->chain;
    const std::vector<const model::Item*>& items = built->items;
    built->reservations = reservations;
    built->chain_serial = chain_serial;
    built->pages = document.pages;
    built->masters = document.masters;
    built->layers = document.layers;
    built->object_styles = document.styles.objects;
    built->setup = document.setup;
    built->frames = build_frames(document, chain, items, reservations);
    built->pages_in_order = std::ranges::is_sorted(
        chain, [](const ChainFrame& a, const ChainFrame& b) { return a.page_index < b.page_index; });
    built->one_a_page = std::ranges::adjacent_find(chain, [](const ChainFrame& a, const ChainFrame& b) {
                            return b.page_index != a.page_index + 1;
                        }) == chain.end();
    built->keys.reserve(built->frames.size());
    for (std::size_t i = 0; i < built->frames.size(); ++i) {
        const bool kept = before && i < before->frames.size() && i < before->chain.size() &&
                          same_frame(before->frames[i], built->frames[i]);
        built->keys.push_back(
            kept ? frame_key_moved(before->keys[i], before->chain[i].page_index, chain[i].page_index)
                 : frame_key(built->frames[i], chain[i].page_index));
    }
    built->regions = text_engine::frame_column_rects(built->frames);
    built->text_regions = text_engine::frame_column_regions(built->frames);
    built->uniform_from = uniform_regions_from(built->text_regions);
    built->some_aligned = std::ranges::any_of(chain, [](const ChainFrame& frame) {
        return frame.vertical_align != model::VerticalAlign::Top && !frame.auto_height;
    });
    built->balanced = std::any_of(items.begin(), items.end(), [](const model::Item* item) {
        const auto* text = item != nullptr ? std::get_if<model::TextFrame>(&item->kind) : nullptr;
        return text != nullptr && text->balance;
    });
    return built;
}

// The frames built for `refs`: those the entry holds when built for the same chain, found without
// copying the chain when both came from the same placement order; otherwise built anew.
std::shared_ptr<const BuiltFrames> frames_for(const model::Document& document,
                                              std::span<const ChainFrameRef> refs,
                                              const std::vector<double>& reservations,
                                              std::uint64_t chain_serial,
                                              const std::shared_ptr<const BuiltFrames>& held) {
    const bool same_order = held && chain_serial != 0 && held->chain_serial == chain_serial;
    if (same_order && held->built_around(document, reservations)) return held;
    std::vector<ChainFrame> chain;
    std::vector<const model::Item*> items;
    chain.reserve(refs.size());
    items.reserve(refs.size());
    for (const ChainFrameRef& ref : refs) {
        chain.push_back(ref.frame);
        chain.back().text_path.reset();
        items.push_back(ref.item);
    }
    if (!same_order && held && held->built_from(document, chain, items, reservations, chain_serial))
        return held;
    return built_frames(document, std::move(chain), std::move(items), reservations, chain_serial, held.get());
}

// The chain with these content bottoms and its last frame overset or not, as the last result's frames
// changed where they differ: a key changes the bottoms of a frame or two, and the rest stay shared. Bottoms
// gathered in place are compared only in the frames the gathering changed: the others are the last ones.
base::CowVector<ChainFrame> result_frames(ResultFrames& last, const std::shared_ptr<const BuiltFrames>& built,
                                          StoryBottoms gathered, bool overset) {
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    const std::vector<double>& bottoms = gathered.bottoms();
    if (last.built != built || last.bottoms.size() != bottoms.size()) {
        std::vector<ChainFrame> frames = built->chain;
        for (std::size_t f = 0; f < frames.size() && f < bottoms.size(); ++f)
            frames[f].content_bottom = bottoms[f];
        if (!frames.empty()) frames.back().overset = overset;
        last = {built, std::move(frames), gathered.kept ? bottoms : std::move(gathered.gathered)};
        return last.frames;
    }
    std::size_t from = 0;
    std::size_t to = bottoms.size();
    if (gathered.kept) {
        from = gathered.changed ? std::min<std::size_t>(gathered.changed->first, to) : to;
        to = gathered.changed ? std::min<std::size_t>(gathered.changed->second + 1, to) : to;
    }
    for (std::size_t f = from; f < to; ++f) {
        if (same(bottoms[f], last.bottoms[f])) continue;
        last.frames.make_mut(f).content_bottom = bottoms[f];
        last.bottoms[f] = bottoms[f];
    }
    if (!last.frames.empty() && last.frames.back().overset != overset)
        last.frames.make_mut_back().overset = overset;
    return last.frames;
}

// Balances the columns of the last frame that holds text, when its item asks for it.
void balance_columns(LayoutContext& context, FlowArguments args, StoryCacheEntry& entry,
                     const std::vector<text_engine::Frame>& frames,
                     const std::vector<std::uint64_t>& frame_keys,
                     const std::vector<const model::Item*>& items, const std::vector<ChainFrame>& chain) {
    const auto k = last_content_frame(entry.blocks);
    if (!k || *k >= items.size() || *k >= frames.size() || items[*k] == nullptr) return;
    const auto* text = std::get_if<model::TextFrame>(&items[*k]->kind);
    const auto* rect = std::get_if<text_engine::FrameRect>(&frames[*k].shape);
    if (text == nullptr || !text->balance || rect == nullptr || frames[*k].columns < 2 ||
        frames[*k].auto_height)
        return;
    if (!std::isfinite(rect->y1)) return;
    const double total = column_content_height(*args.regions, *k, entry.blocks);
    const double h = rect->y1 - rect->y0;
    const double target = std::max(total / frames[*k].columns, 1.0);
    double lo = std::min(h, target);
    double hi = h;
    std::vector<text_engine::Frame> trial_frames = frames;
    std::vector<std::uint64_t> trial_keys = frame_keys;
    std::vector<ColumnRect> trial_regions;
    const std::uint64_t page = *k < chain.size() ? chain[*k].page_index : 0;
    auto compose_at_trial_height = [&](double height) {
        auto& shape = std::get<text_engine::FrameRect>(trial_frames[*k].shape);
        shape.y1 = shape.y0 + height;
        trial_keys[*k] = frame_key(trial_frames[*k], page);
        trial_regions = text_engine::frame_column_rects(trial_frames);
        args.frames = &trial_frames;
        args.frame_keys = &trial_keys;
        args.regions = &trial_regions;
        args.text_regions = nullptr;
        args.uniform_from.reset();
        flow_blocks(context, args, entry);
        return !entry.overset && last_content_frame(entry.blocks) == k;
    };
    int trials = 0;
    bool last_fit_at_hi = false;
    while (hi - lo >= 0.5 && trials < 12) {
        const double mid = (lo + hi) / 2.0;
        ++trials;
        if (compose_at_trial_height(mid)) {
            hi = mid;
            last_fit_at_hi = true;
        } else {
            lo = mid;
            last_fit_at_hi = false;
        }
    }
    if (trials == 0) return;
    if (!last_fit_at_hi) compose_at_trial_height(hi);
}

bool aligns_vertically(const ChainFrame& frame, bool overset) {
    const model::VerticalAlign a = frame.vertical_align;
    const bool moves = a == model::VerticalAlign::Center || a == model::VerticalAlign::Bottom ||
                       (a == model::VerticalAlign::Justify && !overset);
    return moves && !frame.auto_height;
}

// The lines of frames that align their content lower moved there, and those frames' `bottoms` with them.
void align_vertically(ComposedStory& out, const std::vector<ChainFrame>& chain,
                      const std::vector<ColumnRect>& regions, std::vector<double>& bottoms) {
    std::vector<bool> aligned(chain.size());
    bool any = false;
    for (std::size_t f = 0; f < chain.size(); ++f)
        any |= aligned[f] = aligns_vertically(chain[f], out.overset);
    if (!any) return;
    for (const auto& table : out.table_layouts)
        for (const auto& fragment : table.fragments)
            if (fragment.frame < aligned.size()) aligned[fragment.frame] = false;
    // The lines of every (frame, column) that is to move, in story order.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::size_t>> columns;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const StoryLine& line = out.lines[i];
        if (line.chain_frame < aligned.size() && aligned[line.chain_frame])
            columns[{line.chain_frame, line.line.column}].push_back(i);
    }
    std::vector<bool> moved(chain.size());
    for (const auto& region : regions) {
        if (region.frame >= chain.size() || !aligned[region.frame] || !std::isfinite(region.bottom)) continue;
        const auto found = columns.find({region.frame, region.column});
        if (found == columns.end() || found->second.empty()) continue;
        const std::vector<std::size_t>& lines = found->second;
        const model::VerticalAlign a = chain[region.frame].vertical_align;
        const auto& last = out.lines[lines.back()].line;
        const double free = std::max(region.bottom - (last.baseline + last.descent), 0.0);
        moved[region.frame] = true;
        if (a != model::VerticalAlign::Justify) {
            const float amount = static_cast<float>(a == model::VerticalAlign::Center ? free / 2.0 : free);
            for (std::size_t i : lines) move_line(out.lines.mutable_at(i).line, amount);
        } else if (lines.size() > 1) {
            for (std::size_t n = 0; n < lines.size(); ++n)
                move_line(out.lines.mutable_at(lines[n]).line,
                          static_cast<float>(n * free / double(lines.size() - 1)));
        }
    }
    // The content bottoms of moved frames come from their moved lines.
    for (const auto& [column, lines] : columns)
        if (moved[column.first]) bottoms[column.first] = chain[column.first].y0;
    for (const auto& [column, lines] : columns) {
        if (!moved[column.first]) continue;
        double& bottom = bottoms[column.first];
        for (std::size_t i : lines)
            bottom = std::max(bottom, double(out.lines[i].line.baseline + out.lines[i].line.descent));
    }
}

void place_inline_objects(ComposedStory& out, const ResolvedBlocks& pass) {
    for (const std::size_t b : pass.with_objects) {
        for (const auto& object : pass.resolved[b]->objects) {
            const StoryLine* holder = nullptr;
            std::optional<text_engine::PlacedGlyph> glyph;
            for (const auto& line : out.lines) {
                if (line.block != b) continue;
                for (const auto& run : line.line.glyph_runs) {
                    for (const auto& g : run.glyphs)
                        if (g.cluster == object.offset && g.glyph == 0xFFFFFFFFu) {
                            glyph = g;
                            break;
                        }
                    if (glyph) break;
                }
                if (glyph) {
                    holder = &line;
                    break;
                }
            }
            if (holder == nullptr || holder->chain_frame >= out.frames.size()) continue;
            const model::Item& item = object.item;
            const geometry::Rect box =
                item.transform.is_identity() ? item.bounds : item.transform.apply(item.bounds);
            const double height = box.y1 - box.y0;
            const double dx = glyph->x - box.x0;
            const double dy = holder->line.baseline - height - box.y0;
            const geometry::Affine frame = affine_of(out.frames[holder->chain_frame].transform);
            const geometry::Affine map{frame.a,
                                       frame.b,
                                       frame.c,
                                       frame.d,
                                       frame.a * dx + frame.c * dy + frame.e,
                                       frame.b * dx + frame.d * dy + frame.f};
            PlacedInlineObject placed;
            placed.item = item;
            transform_item(placed.item, map);
            const auto& m = placed.item.transform;
            placed.transform = {m.a, m.b, m.c, m.d, m.e, m.f};
            placed.frame = holder->chain_frame;
            placed.block = b;
            placed.anchor = object.offset;
            out.inline_objects.push_back(std::move(placed));
        }
    }
}

}  // namespace

void transform_item(model::Item& item, const geometry::Affine& map) {
    item.transform = map * item.transform;
    if (auto* group = std::get_if<model::Group>(&item.kind))
        for (auto& child : group->items) transform_item(child, map);
}

std::optional<std::uint64_t> last_content_frame(const base::CowVector<BlockResult>& blocks) {
    std::optional<std::uint64_t> last;
    auto see = [&](std::uint64_t f) { last = last ? std::max(*last, f) : f; };
    for (const auto& result : blocks) {
        if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
            if (lines->last_frame) see(*lines->last_frame);
        } else {
            for (const auto& fragment : std::get<TableLayout>(result.content).fragments) see(fragment.frame);
        }
    }
    return last;
}

std::vector<double> column_line_bottoms(const BlockResult& block, std::uint64_t frame,
                                        const ColumnRect& region) {
    std::vector<double> out;
    if (const auto* lines = std::get_if<BlockLines>(&block.content)) {
        for (const auto& line : *lines->lines)
            if (line.chain_frame == frame && line.line.column == region.column)
                out.push_back(line.line.baseline + line.line.descent);
    } else {
        for (const auto& fragment : std::get<TableLayout>(block.content).fragments)
            if (fragment.frame == frame && fragment.x0 >= region.x0 - 0.5 && fragment.x0 <= region.x1)
                out.push_back(fragment.y1);
    }
    return out;
}

double column_content_height(const std::vector<ColumnRect>& regions, std::uint64_t frame,
                             const base::CowVector<BlockResult>& blocks) {
    double total = 0.0;
    for (const auto& region : regions) {
        if (region.frame != frame) continue;
        std::optional<double> bottom;
        for (const auto& block : blocks)
            for (double b : column_line_bottoms(block, frame, region))
                bottom = bottom ? std::max(*bottom, b) : b;
        if (bottom) total += *bottom - region.top;
    }
    return total;
}

void compose_into_frames(ComposedStory& out, LayoutContext& context, const model::Document& document,
                         const CompositionJob& job, const model::Story& story,
                         std::optional<std::uint64_t> template_page, std::span<const ChainFrameRef> refs,
                         const std::vector<double>& reservations, std::uint64_t chain_serial) {
    const StoryCacheKey key{story.id, template_page};
    StoryCacheEntry entry = take_entry(context, key);
    const std::shared_ptr<const BuiltFrames> before = entry.built_frames;
    entry.built_frames = frames_for(document, refs, reservations, chain_serial, before);
    // Held apart from the entry, which the flow may replace.
    const std::shared_ptr<const BuiltFrames> built = entry.built_frames;
    const std::vector<ChainFrame>& chain = built->chain;
    const std::vector<const model::Item*>& items = built->items;
    const std::vector<text_engine::Frame>& frames = built->frames;
    const std::vector<std::uint64_t>& frame_keys = built->keys;
    const std::vector<ColumnRect>& regions = built->regions;
    VariableValues values = std::exchange(context.variables, VariableValues{});

    FlowArguments args;
    args.document = &document;
    args.blocks = &story.blocks;
    args.frames = &frames;
    args.frame_keys = &frame_keys;
    args.regions = &regions;
    args.text_regions = &built->text_regions;
    args.uniform_from = built->uniform_from;
    args.chain = &chain;
    args.language = document.info.language.empty() ? "en" : document.info.language;
    // Footnote passes compare whole compositions, so they never stop early.
    args.may_defer = reservations.empty();
    // Built again but alike, as after an edit elsewhere on a page or pages added about the frames.
    const bool alike_but_pages = before && before != built && only_pages_renumbered(*before, *built);
    args.pages_renumbered =
        alike_but_pages && entry.frame_keys == before->keys && entry.frame_keys != built->keys;

    // The entry's own pass, which stays put until the next resolve.
    const ResolvedBlocks* pass = nullptr;
    for (int run = 0; run < 3; ++run) {
        pass = &resolve_blocks(document, job, story, entry, template_page, chain, values,
                               context.build_lines_ahead);
        args.resolved = &pass->resolved;
        args.content_keys = &pass->keys;
        args.keeps = &pass->keeps;
        args.run_breaks = &pass->run_breaks;
        if (!flow_blocks(context, args, entry)) break;
        // Only page-dependent expansions can come out otherwise on the pages the flow found.
        if (pass->page_dependent == 0 || !recheck_pages(entry, chain) || run == 2) break;
    }
    args.resolved = &pass->resolved;
    args.content_keys = &pass->keys;
    args.keeps = &pass->keeps;
    args.run_breaks = &pass->run_breaks;
    if (built->balanced) balance_columns(context, args, entry, frames, frame_keys, items, chain);
    context.variables = std::move(values);

    out.template_page = template_page;
    out.story_id = story.id;
    out.overset = entry.overset;
    out.frames_in_page_order = built->pages_in_order;
    out.frames_one_a_page = built->one_a_page;
    if (entry.deferred && entry.deferred->cursor.region < regions.size()) {
        const std::uint64_t frame = regions[entry.deferred->cursor.region].frame;
        out.deferred_page = frame < chain.size() ? chain[frame].page_index : 0;
    }
    StoryBottoms gathered =
        gather_story(out, entry, story.blocks.size(), chain, built, alike_but_pages ? before.get() : nullptr);
    // Moved lines and tables change the bottoms of frames anywhere: they are compared whole.
    if (built->some_aligned || !out.table_layouts.empty()) {
        if (gathered.kept) gathered.gathered = *std::exchange(gathered.kept, nullptr);
        std::vector<double>& bottoms = gathered.gathered;
        if (built->some_aligned) align_vertically(out, chain, regions, bottoms);
        for (const auto& table : out.table_layouts)
            for (const auto& fragment : table.fragments)
                if (fragment.frame < bottoms.size())
                    bottoms[fragment.frame] = std::max(bottoms[fragment.frame], fragment.y1);
    }
    out.frames = result_frames(entry.result_frames, built, std::move(gathered), entry.overset);
    place_inline_objects(out, *pass);
    for (const std::size_t b : pass->with_footnotes)
        for (const auto& note : pass->resolved[b]->footnotes)
            out.footnote_refs.push_back({note.text, b, note.offset, note.number});
    store_entry(context, key, std::move(entry));
}

}  // namespace layout::compose

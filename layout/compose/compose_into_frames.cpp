#include "layout/compose/compose_into_frames.hpp"

#include <algorithm>
#include <cmath>

#include "layout/compose/flow_blocks.hpp"
#include "layout/compose/frame_build.hpp"

namespace layout::compose {

namespace {

using text_engine::ColumnRect;

geometry::Affine affine_of(const std::array<double, 6>& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

void move_line(text_engine::ComposedLine& line, float amount) {
    line.baseline += amount;
    for (auto& run : line.glyph_runs)
        for (auto& g : run.glyphs) g.y += amount;
    for (auto& d : line.decorations) d.y += amount;
}

struct Pass {
    std::vector<ExpandedBlock> resolved;
    std::vector<std::uint64_t> keys;
};

Pass resolve_blocks(const model::Document& document, const CompositionJob& job, const model::Story& story,
                    const StoryCacheEntry& entry, std::optional<std::uint64_t> template_page,
                    const std::vector<ChainFrame>& chain, const VariableValues& values) {
    Pass pass;
    NumberingState numbering;
    pass.resolved.reserve(story.blocks.size());
    pass.keys.reserve(story.blocks.size());
    for (std::size_t i = 0; i < story.blocks.size(); ++i) {
        const auto& block = story.blocks[i];
        const std::uint64_t page = expansion_page(entry, i, template_page, chain);
        ExpandedBlock resolved;
        if (const auto* para = std::get_if<model::Para>(&block))
            resolved = expand_paragraph(document, job, *para, numbering, page, values);
        else
            resolved.table = true;
        pass.keys.push_back(content_key(resolved, block));
        pass.resolved.push_back(std::move(resolved));
    }
    return pass;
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

void align_vertically(ComposedStory& out, const std::vector<ColumnRect>& regions) {
    for (const auto& region : regions) {
        if (region.frame >= out.frames.size()) continue;
        const ChainFrame& frame = out.frames[region.frame];
        const std::uint8_t a = frame.vertical_align;
        if (a == 0 || a > 3 || (a == 3 && out.overset) || !std::isfinite(region.bottom) || frame.auto_height)
            continue;
        bool table_here = false;
        for (const auto& table : out.table_layouts)
            for (const auto& fragment : table.fragments) table_here |= fragment.frame == region.frame;
        if (table_here) continue;
        std::vector<std::size_t> lines;
        for (std::size_t i = 0; i < out.lines.size(); ++i)
            if (out.lines[i].chain_frame == region.frame && out.lines[i].line.column == region.column)
                lines.push_back(i);
        if (lines.empty()) continue;
        const auto& last = out.lines[lines.back()].line;
        const double free = std::max(region.bottom - (last.baseline + last.descent), 0.0);
        if (a == 1 || a == 2) {
            const float amount = static_cast<float>(a == 1 ? free / 2.0 : free);
            for (std::size_t i : lines) move_line(out.lines[i].line, amount);
        } else if (lines.size() > 1) {
            for (std::size_t n = 0; n < lines.size(); ++n)
                move_line(out.lines[lines[n]].line, static_cast<float>(n * free / double(lines.size() - 1)));
        }
    }
}

void place_inline_objects(ComposedStory& out, const std::vector<ExpandedBlock>& resolved) {
    for (std::size_t b = 0; b < resolved.size(); ++b) {
        for (const auto& object : resolved[b].objects) {
            const StoryLine* holder = nullptr;
            const text_engine::PlacedGlyph* glyph = nullptr;
            for (const auto& line : out.lines) {
                if (line.block != b) continue;
                for (const auto& run : line.line.glyph_runs) {
                    for (const auto& g : run.glyphs)
                        if (g.cluster == object.offset && g.glyph == 0xFFFFFFFFu) {
                            glyph = &g;
                            break;
                        }
                    if (glyph != nullptr) break;
                }
                if (glyph != nullptr) {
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

std::optional<std::uint64_t> last_content_frame(const std::vector<BlockResult>& blocks) {
    std::optional<std::uint64_t> last;
    auto see = [&](std::uint64_t f) { last = last ? std::max(*last, f) : f; };
    for (const auto& result : blocks) {
        if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
            for (const auto& line : lines->lines) see(line.chain_frame);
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
        for (const auto& line : lines->lines)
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
                             const std::vector<BlockResult>& blocks) {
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
                         std::optional<std::uint64_t> template_page, std::vector<ChainFrame> chain,
                         const std::vector<const model::Item*>& items,
                         const std::vector<double>& reservations) {
    const std::size_t count = std::min(chain.size(), items.size());
    chain.resize(count);
    const std::vector<text_engine::Frame> frames = build_frames(document, chain, items, reservations);
    std::vector<std::uint64_t> frame_keys;
    frame_keys.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        frame_keys.push_back(frame_key(frames[i], chain[i].page_index));
    const std::vector<ColumnRect> regions = text_engine::frame_column_rects(frames);

    const StoryCacheKey key{story.id, template_page};
    StoryCacheEntry entry = take_entry(context, key);
    VariableValues values = std::exchange(context.variables, VariableValues{});

    FlowArguments args;
    args.document = &document;
    args.blocks = &story.blocks;
    args.frames = &frames;
    args.frame_keys = &frame_keys;
    args.regions = &regions;
    args.chain = &chain;
    args.language = document.info.language.empty() ? "en" : document.info.language;

    Pass pass;
    for (int run = 0; run < 3; ++run) {
        pass = resolve_blocks(document, job, story, entry, template_page, chain, values);
        args.resolved = &pass.resolved;
        args.content_keys = &pass.keys;
        if (!flow_blocks(context, args, entry)) break;
        if (!recheck_pages(entry, chain) || run == 2) break;
    }
    args.resolved = &pass.resolved;
    args.content_keys = &pass.keys;
    balance_columns(context, args, entry, frames, frame_keys, items, chain);
    context.variables = std::move(values);

    out.template_page = template_page;
    out.story_id = story.id;
    out.overset = entry.overset;
    out.placements.assign(story.blocks.size(), BlockPlacement{});
    out.texts.assign(story.blocks.size(), std::make_shared<const std::string>());
    for (std::size_t i = 0; i < entry.blocks.size() && i < story.blocks.size(); ++i) {
        const BlockResult& result = entry.blocks[i];
        if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
            out.texts[i] = lines->text;
            if (!lines->lines.empty() && lines->lines.front().chain_frame < chain.size()) {
                const auto& first = lines->lines.front();
                const auto& t = chain[first.chain_frame].transform;
                const double top = first.line.baseline - first.line.ascent;
                out.placements[i] = {1, chain[first.chain_frame].page_index,
                                     t[1] * first.line.x + t[3] * top + t[5]};
            }
            out.lines.insert(out.lines.end(), lines->lines.begin(), lines->lines.end());
        } else {
            const auto& table = std::get<TableLayout>(result.content);
            if (!table.fragments.empty() && table.fragments.front().frame < chain.size()) {
                const auto& fragment = table.fragments.front();
                const auto& t = chain[fragment.frame].transform;
                out.placements[i] = {1, chain[fragment.frame].page_index,
                                     t[1] * fragment.x0 + t[3] * fragment.y0 + t[5]};
            }
            out.table_layouts.push_back(table);
        }
    }
    out.frames = std::move(chain);
    align_vertically(out, regions);
    for (std::size_t f = 0; f < out.frames.size(); ++f) {
        double bottom = out.frames[f].y0;
        for (const auto& line : out.lines)
            if (line.chain_frame == f)
                bottom = std::max(bottom, double(line.line.baseline + line.line.descent));
        for (const auto& table : out.table_layouts)
            for (const auto& fragment : table.fragments)
                if (fragment.frame == f) bottom = std::max(bottom, fragment.y1);
        out.frames[f].content_bottom = bottom;
    }
    if (!out.frames.empty()) out.frames.back().overset = entry.overset;
    store_entry(context, key, std::move(entry));
    place_inline_objects(out, pass.resolved);
    for (std::size_t b = 0; b < pass.resolved.size(); ++b)
        for (const auto& note : pass.resolved[b].footnotes)
            out.footnote_refs.push_back({note.text, b, note.offset, note.number});
}

}  // namespace layout::compose

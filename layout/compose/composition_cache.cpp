#include "layout/compose/composition_cache.hpp"

#include <algorithm>

#include "base/json_write.hpp"
#include "base/siphash.hpp"
#include "doc_format/style_json.hpp"
#include "layout/compose/fingerprint.hpp"
#include "layout/compose/frame_build.hpp"

namespace layout::compose {

void FrameBottoms::lower(std::uint64_t frame, double bottom) {
    const std::size_t inline_count = std::min(count_, near_.size());
    for (std::size_t i = 0; i < inline_count; ++i)
        if (near_[i].frame == frame) {
            near_[i].bottom = std::max(near_[i].bottom, bottom);
            return;
        }
    for (FrameBottom& b : far_)
        if (b.frame == frame) {
            b.bottom = std::max(b.bottom, bottom);
            return;
        }
    if (count_ < near_.size())
        near_[count_] = {frame, bottom};
    else
        far_.push_back({frame, bottom});
    ++count_;
}

BlockLines BlockLines::of(std::shared_ptr<const StoryLines::Run> lines,
                          std::shared_ptr<const std::string> text) {
    BlockLines out;
    out.text = std::move(text);
    if (lines) out.lines = std::move(lines);
    out.line_count = out.lines->size();
    if (!out.lines->empty()) {
        const StoryLine& first = out.lines->front();
        out.first_frame = first.chain_frame;
        out.numbered = first.block;
        out.first_x = first.line.x;
        out.first_top = first.line.baseline - first.line.ascent;
    }
    for (const StoryLine& line : *out.lines) {
        out.bottoms.lower(line.chain_frame, double(line.line.baseline + line.line.descent));
        if (out.last_frame && line.chain_frame < *out.last_frame) out.in_frame_order = false;
        out.last_frame = out.last_frame ? std::max(*out.last_frame, line.chain_frame) : line.chain_frame;
    }
    return out;
}

std::uint64_t content_key(const ExpandedBlock& resolved, const model::Block& stored,
                          const model::Styles& styles) {
    std::string text;
    text.reserve(128);
    if (const auto* table = std::get_if<model::Table>(&stored)) {
        if (!write_table_fingerprint(*table, text)) return 1;
        const auto looks = doc_format::styles_to_json(styles);
        if (!looks) return 1;
        base::json::write_compact(*looks, text);
        return fingerprint_key(text);
    }
    if (resolved.empty) return 0;
    write_paragraph_fingerprint(resolved.paragraph, text);
    // Lines taken from the cache keep the links they were laid out with, so a link added to words
    // already laid out must make them anew.
    if (!resolved.links.empty()) write_link_ranges(resolved.links, text);
    // Where the paragraph starts is the stored block's, which its expansion does not hold.
    if (const auto* para = std::get_if<model::Para>(&stored);
        para && para->start != model::ParaStart::Anywhere) {
        text.push_back(static_cast<char>(0xFE));
        text.push_back(static_cast<char>(para->start));
    }
    return fingerprint_key(text);
}

bool BuiltFrames::built_from(const model::Document& document, const std::vector<ChainFrame>& chain_now,
                             const std::vector<const model::Item*>& items_now,
                             const std::vector<double>& reservations_now,
                             std::uint64_t chain_serial_now) const {
    // A long thread's frames are compared only when their placement order is not known to be the same.
    const bool same_chain =
        (chain_serial != 0 && chain_serial == chain_serial_now) || (chain == chain_now && items == items_now);
    return same_chain && built_around(document, reservations_now);
}

bool BuiltFrames::built_around(const model::Document& document,
                               const std::vector<double>& reservations_now) const {
    return reservations == reservations_now && pages == document.pages && setup == document.setup &&
           layers == document.layers && object_styles == document.styles.objects &&
           masters == document.masters;
}

namespace {

// One to one, so that a frame keys apart on every page.
std::uint64_t page_part(std::uint64_t page) {
    std::uint64_t z = page + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// The page goes in apart from the frame, so that a frame that only moved to another page, as when pages
// are added before it, is keyed again without being written out again.
std::uint64_t frame_key(const text_engine::Frame& frame, std::uint64_t page_index) {
    std::string text;
    text.reserve(256);
    write_frame_debug_text(frame, 0, text);
    text.push_back(static_cast<char>(0xFF));
    return base::siphash13(text) ^ page_part(page_index);
}

std::uint64_t frame_key_moved(std::uint64_t key, std::uint64_t from, std::uint64_t to) {
    return key ^ page_part(from) ^ page_part(to);
}

StoryCacheEntry take_entry(LayoutContext& context, const StoryCacheKey& key) {
    auto found = context.stories.find(key);
    if (found == context.stories.end()) return {};
    StoryCacheEntry entry = std::move(found->second);
    context.stories.erase(found);
    return entry;
}

void store_entry(LayoutContext& context, const StoryCacheKey& key, StoryCacheEntry entry) {
    context.stories.insert_or_assign(key, std::move(entry));
}

std::optional<std::uint64_t> restart_index(const StoryCacheEntry& entry,
                                           const std::vector<std::uint64_t>& content_keys,
                                           const std::vector<std::uint64_t>& frame_keys,
                                           const std::vector<text_engine::ColumnRect>& regions,
                                           const std::vector<char>& keeps_with_next) {
    const std::size_t n = entry.blocks.size();
    const std::size_t m = content_keys.size();
    std::size_t s = std::min({entry.keyed_front, m, n});
    for (auto it = entry.blocks.begin() + static_cast<std::ptrdiff_t>(s);
         s < std::min(m, n) && content_keys[s] == it->content_key; ++it)
        ++s;
    const std::size_t shorter = std::min(frame_keys.size(), entry.frame_keys.size());
    std::size_t f = 0;
    while (f < shorter && frame_keys[f] == entry.frame_keys[f]) ++f;
    const bool frames_same = f == shorter && frame_keys.size() == entry.frame_keys.size();
    std::size_t r = 0;
    if (frames_same) {
        if (s == m && m == n) return std::nullopt;
        r = s;
    } else {
        std::size_t c = regions.size();
        for (std::size_t i = 0; i < regions.size(); ++i) {
            if (regions[i].frame >= f) {
                c = i;
                break;
            }
        }
        std::size_t j_minus_1 = n;
        auto it = entry.blocks.begin();
        for (std::size_t j = 1; j <= n; ++j) {
            const std::uint64_t region = j < n ? (++it)->start.region : entry.end.region;
            if (region >= c) {
                j_minus_1 = j - 1;
                break;
            }
        }
        r = std::min(s, j_minus_1);
        if (entry.overset) r = std::min(r, n == 0 ? std::size_t{0} : n - 1);
    }
    while (r > 0 && r - 1 < keeps_with_next.size() && keeps_with_next[r - 1]) --r;
    return r;
}

std::optional<std::uint64_t> restart_point(StoryCacheEntry& entry,
                                           const std::vector<std::uint64_t>& content_keys,
                                           const std::vector<std::uint64_t>& frame_keys,
                                           const std::vector<text_engine::ColumnRect>& regions,
                                           const std::vector<char>& keeps_with_next) {
    const auto r = restart_index(entry, content_keys, frame_keys, regions, keeps_with_next);
    if (!r) return r;
    entry.blocks.resize(std::min<std::size_t>(*r, entry.blocks.size()));
    entry.frame_keys = frame_keys;
    entry.overset = false;
    return r;
}

std::uint64_t expansion_page(const StoryCacheEntry& entry, std::uint64_t block,
                             std::optional<std::uint64_t> template_page,
                             const std::vector<ChainFrame>& frames) {
    if (block < entry.blocks.size() && entry.blocks[block].page) return *entry.blocks[block].page;
    if (template_page) return *template_page;
    return frames.empty() ? 0 : frames.front().page_index;
}

bool recheck_pages(StoryCacheEntry& entry, const std::vector<ChainFrame>& frames) {
    bool again = false;
    for (auto it = entry.blocks.begin(); it != entry.blocks.end(); ++it) {
        const BlockResult& result = *it;
        const auto* lines = std::get_if<BlockLines>(&result.content);
        if (lines == nullptr || !result.page || lines->lines->empty() || frames.empty()) continue;
        const std::uint64_t frame =
            std::min<std::uint64_t>(lines->lines->front().chain_frame, frames.size() - 1);
        const std::uint64_t page = frames[frame].page_index;
        if (page != *result.page) {
            // Written only here, so that the chunks of results on their pages stay shared.
            BlockResult& moved = entry.blocks.make_mut(it.index());
            moved.page = page;
            moved.content_key = 0;
            entry.keyed_front = entry.keyed_back = 0;
            again = true;
        } else if (result.content_key == 0) {
            again = true;
        }
    }
    return again;
}

void note_changed_results(StoryCacheEntry& entry, ChangedResults change) {
    if (!entry.changed) {
        entry.changed = change;
        return;
    }
    // Both changes as one from the results last gathered: past both of their ends, in the results between
    // them, the results are the same as before the first and as after the second.
    const ChangedResults first = *entry.changed;
    const std::size_t between = std::max(first.to_new, change.to_old);
    entry.changed = ChangedResults{std::min(first.from, change.from), between - first.to_new + first.to_old,
                                   between - change.to_old + change.to_new};
}

bool same_cursor(const text_engine::LayoutCursor& a, const text_engine::LayoutCursor& b) {
    if (a.has_position != b.has_position || a.region != b.region || a.carried_space != b.carried_space)
        return false;
    return a.has_position == 0 || a.y == b.y;
}

}  // namespace layout::compose

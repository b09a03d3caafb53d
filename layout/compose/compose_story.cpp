#include "layout/compose/compose_story.hpp"

#include <algorithm>
#include <cmath>

#include "layout/compose/compose_into_frames.hpp"
#include "layout/compose/footnote_areas.hpp"
#include "layout/compose/path_text.hpp"
#include "layout/compose/placement_order.hpp"

namespace layout::compose {

namespace {

// Composing again moves footnote references between frames; three passes are enough to settle in practice.
constexpr std::size_t kMostFootnotePasses = 3;
// A reference that goes back and forth between two frames never settles. Past the third pass the space
// kept only grows, so the text keeps clear of the notes; these passes bound that.
constexpr std::size_t kMostClearingPasses = 3;

bool reservations_settled(const std::vector<double>& used, const std::vector<double>& found) {
    const std::size_t n = std::min(used.size(), found.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::fabs(found[i] - used[i]) < 0.5)) return false;
    return true;
}

// No frame's notes take more room than the composition kept free for them.
bool text_clear_of_notes(const std::vector<double>& used, const std::vector<double>& found) {
    const std::size_t n = std::min(used.size(), found.size());
    for (std::size_t i = 0; i < n; ++i)
        if (found[i] > used[i] + 0.5) return false;
    return true;
}

std::vector<double> next_reservations(std::vector<double> used, std::vector<double> found, bool only_grow) {
    if (!only_grow) return found;
    used.resize(std::max(used.size(), found.size()), 0.0);
    for (std::size_t i = 0; i < found.size(); ++i) used[i] = std::max(used[i], found[i]);
    return used;
}

}  // namespace

std::vector<ChainFrameRef> story_chain_frames(const model::Document& document, const model::Story& story) {
    return compose_placement_order(page_item_lookup(document), document.styles.objects, story.frames, false);
}

ComposedStory compose_story(LayoutContext& context, const model::Document& document,
                            const CompositionJob& job, model::Id story_id,
                            std::optional<std::uint64_t> template_page,
                            const std::vector<ChainFrameRef>& frames, std::uint64_t frames_serial) {
    const auto held = std::find_if(document.stories.begin(), document.stories.end(),
                                   [&](const base::Cow<model::Story>& s) { return s->id == story_id; });
    if (held == document.stories.end() || frames.empty()) return {};
    const model::Story* story = &held->get();
    if (frames.front().frame.text_path)
        return compose_on_path(context, document, job, *story, template_page, frames.front().frame);

    const StoryCacheKey key{story_id, template_page};
    if (note_and_ref_blocks(context.note_and_ref_blocks, *held).footnotes == 0) {
        context.footnote_passes.erase(key);
        ComposedStory out;
        compose_into_frames(out, context, document, job, *story, template_page, frames, {}, frames_serial);
        return out;
    }

    // Each pass reserves its own footnote space, so each keeps a cache entry of its own; the story cache
    // holds the final one between compositions.
    FootnotePassEntries& entries = context.footnote_passes[key];
    if (entries.final_pass < entries.passes.size())
        entries.passes[entries.final_pass] = take_entry(context, key);
    std::vector<double> reserved(frames.size(), 0.0);
    for (std::size_t pass = 0;; ++pass) {
        if (entries.passes.size() <= pass) entries.passes.resize(pass + 1);
        if (entries.passes[pass])
            store_entry(context, key, std::move(*entries.passes[pass]));
        else if (pass > 0 && entries.passes[pass - 1])
            store_entry(context, key, *entries.passes[pass - 1]);
        ComposedStory out;
        compose_into_frames(out, context, document, job, *story, template_page, frames, reserved,
                            frames_serial);
        FootnotePlacement placed = place_footnotes(context, document, out);
        const bool past_settling = pass + 1 >= kMostFootnotePasses;
        if (reservations_settled(reserved, placed.reserved) ||
            (past_settling && text_clear_of_notes(reserved, placed.reserved)) ||
            pass + 1 == kMostFootnotePasses + kMostClearingPasses) {
            entries.passes[pass].reset();
            entries.final_pass = pass;
            out.footnote_areas = std::move(placed.areas);
            return out;
        }
        entries.passes[pass] = take_entry(context, key);
        reserved = next_reservations(std::move(reserved), std::move(placed.reserved), past_settling);
    }
}

}  // namespace layout::compose

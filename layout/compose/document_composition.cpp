#include "layout/compose/document_composition.hpp"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "layout/compose/compose_story.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/compose/page_labels.hpp"
#include "layout/compose/placement_order.hpp"
#include "layout/compose/text_variables.hpp"
#include "layout/compose/word_chars.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/templates.hpp"

namespace layout::compose {

namespace {

struct Candidate {
    std::uint64_t page = 0;
    double y = 0.0;
    std::string text;
};

template <typename Visit>
void placed_paragraphs(const model::Document& document, const std::vector<ComposedStory>& stories,
                       Visit&& visit) {
    for (const ComposedStory& composed : stories) {
        if (composed.template_page) continue;
        const model::Story* story = model::find_story(document, composed.story_id);
        if (story == nullptr) continue;
        const std::size_t n = std::min(story->blocks.size(), composed.placements.size());
        for (std::size_t b = 0; b < n; ++b) {
            const auto* para = std::get_if<model::Para>(&story->blocks[b]);
            if (para != nullptr && composed.placements[b].placed != 0) visit(*para, composed.placements[b]);
        }
    }
}

void gather_running_headers(const model::Document& document, const std::vector<ComposedStory>& stories,
                            const std::string& style, VariableValues& values) {
    std::vector<Candidate> candidates;
    placed_paragraphs(document, stories, [&](const model::Para& para, const BlockPlacement& placement) {
        if (para.style == style)
            candidates.push_back({placement.page_index, placement.y, plain_paragraph_text(para)});
    });
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.page != b.page) return a.page < b.page;
        return total_order_key(a.y) < total_order_key(b.y);
    });
    const std::string* carried = nullptr;
    auto next = candidates.begin();
    for (std::uint64_t p = 0; p < document.pages.size(); ++p) {
        while (next != candidates.end() && next->page < p) ++next;
        auto last = next;
        while (last != candidates.end() && last->page == p) ++last;
        if (last != next) {
            values.insert_or_assign(VariableKey{style, p}, next->text);
            carried = &std::prev(last)->text;
            next = last;
        } else if (carried != nullptr) {
            values.insert_or_assign(VariableKey{style, p}, *carried);
        }
    }
}

bool document_has_cross_refs(LayoutContext& context, const model::Document& document) {
    return std::any_of(document.stories.begin(), document.stories.end(), [&](const auto& story) {
        return note_and_ref_blocks(context.note_and_ref_blocks, story).cross_refs > 0;
    });
}

void gather_cross_ref_targets(const model::Document& document, const std::vector<ComposedStory>& stories,
                              VariableValues& values) {
    placed_paragraphs(document, stories, [&](const model::Para& para, const BlockPlacement& placement) {
        const std::string text = heading_text(para);
        const std::string value = page_label(document.sections, placement.page_index) + '\x1F' + text;
        for (const model::Run& run : para.runs)
            if (run.special)
                if (const auto* anchor = std::get_if<model::Anchor>(&*run.special))
                    values.try_emplace(VariableKey{cross_ref_key(*anchor), 0}, value);
        if (!text.empty() && model::resolve_style(document.styles, para).has_toc_level)
            values.try_emplace(VariableKey{cross_ref_key(model::HeadingTarget{text}), 0}, value);
    });
}

// The very same page objects, so that frames found in one point into the other's items.
bool same_page_objects(const model::PageList& a, const model::PageList& b) {
    if (a.size() != b.size()) return false;
    const std::vector<std::size_t> matched = matching_chunks(a, b);
    for (std::size_t c = 0; c < matched.size(); ++c)
        if (matched[c] != c) return false;
    return true;
}

}  // namespace

std::vector<ComposedStory> compose_stories(LayoutContext& context, const model::Document& document,
                                           const CompositionJob& job) {
    std::vector<ComposedStory> out;
    std::optional<model::FrameLookup> pages;
    const auto& styles = document.styles.objects;
    for (const auto& story : document.stories) {
        PlacementOrderMemo& memo = context.placement_orders[story->id];
        if (!(same_page_objects(memo.pages, document.pages) && memo.object_styles == styles &&
              memo.frames == story->frames)) {
            if (!pages) pages = page_item_lookup(document);
            memo = {document.pages, styles, story->frames,
                    compose_placement_order(*pages, styles, story->frames, false),
                    ++context.placement_orders_found};
        }
        if (!memo.chain.empty())
            out.push_back(
                compose_story(context, document, job, story->id, std::nullopt, memo.chain, memo.serial));
    }

    // Pages show template text frames only when some template holds one.
    std::vector<const model::Item*> items;
    for (const model::Master& master : document.masters)
        for (const model::MasterPage* side : {&master.left, &master.right})
            for (const model::Item& item : *side->items) model::collect_items(item, items);
    const bool template_text = std::any_of(items.begin(), items.end(), [](const model::Item* item) {
        return model::as_text_frame(*item) != nullptr;
    });
    for (std::size_t p = 0; template_text && p < document.pages.size(); ++p) {
        items.clear();
        for (const model::PageDisplayItem& shown : model::page_display_items(document, p))
            if (std::holds_alternative<model::TemplateSource>(shown.source) && shown.item != nullptr)
                model::collect_items(*shown.item, items);
        if (items.empty()) continue;
        model::FrameLookup lookup;
        std::vector<model::Id> story_ids;
        for (const model::Item* item : items) {
            lookup.try_emplace(item->id, model::FrameLookupEntry{p, item});
            if (const auto* text = model::as_text_frame(*item))
                if (std::find(story_ids.begin(), story_ids.end(), text->story) == story_ids.end())
                    story_ids.push_back(text->story);
        }
        for (const model::Id id : story_ids) {
            const model::Story* story = model::find_story(document, id);
            if (story == nullptr) continue;
            auto chain = compose_placement_order(lookup, styles, story->frames, true);
            if (!chain.empty()) out.push_back(compose_story(context, document, job, id, p, chain));
        }
    }
    return out;
}

VariableValues gather_variable_values(LayoutContext& context, const model::Document& document,
                                      const std::vector<ComposedStory>& stories) {
    VariableValues values;
    for (const model::TextVariable& variable : document.variables)
        if (const auto* header = std::get_if<model::RunningHeader>(&variable.kind))
            gather_running_headers(document, stories, header->style, values);
    if (document_has_cross_refs(context, document)) gather_cross_ref_targets(document, stories, values);
    return values;
}

std::vector<ComposedStory> compose_document(LayoutContext& context, const model::Document& document,
                                            const CompositionJob& job) {
    context.paragraphs_this_pass = 0;
    std::vector<ComposedStory> out = compose_stories(context, document, job);
    VariableValues values = gather_variable_values(context, document, out);
    if (values != context.variables) {
        context.variables = std::move(values);
        out = compose_stories(context, document, job);
    }
    std::unordered_set<StoryCacheKey, StoryCacheKeyHash> shown;
    for (const ComposedStory& story : out) shown.insert(StoryCacheKey{story.story_id, story.template_page});
    std::erase_if(context.stories, [&](const auto& entry) { return !shown.contains(entry.first); });
    std::erase_if(context.footnote_passes, [&](const auto& entry) { return !shown.contains(entry.first); });
    std::erase_if(context.note_and_ref_blocks,
                  [&](const auto& memo) { return !model::find_story(document, memo.first); });
    std::erase_if(context.placement_orders,
                  [&](const auto& memo) { return !model::find_story(document, memo.first); });
    // Each preparing thread keeps word shapes of its own, so together they hold the same words many times
    // over; they are let go once the composition that needed them is done.
    context.worker_fonts.reset();
    return out;
}

}  // namespace layout::compose

#include "layout/idml/idml_shown_words.hpp"

#include <algorithm>
#include <unordered_set>

#include "layout/compose/document_composition.hpp"
#include "layout/compose/text_variables.hpp"
#include "layout/model/block_paragraphs.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

bool holds_run_written_as_shown(const Document& document) {
    bool found = false;
    for (const auto& story : document.stories) {
        for (const Block& block : story->blocks) {
            for_each_run(block, [&](const Run& run) { found = found || written_as_shown(run); });
            if (found) return true;
        }
    }
    return false;
}

}  // namespace

bool written_as_shown(const Run& run) {
    if (!run.special) return false;
    if (const auto* number = std::get_if<PageNumber>(&*run.special))
        return number->kind != PageNumberKind::Current;
    return std::holds_alternative<VariableRef>(*run.special) ||
           std::holds_alternative<CrossRef>(*run.special);
}

ShownWords idml_shown_words(const Document& document, const std::vector<compose::ComposedStory>& composed,
                            const compose::CompositionJob& job, const compose::VariableValues& values) {
    ShownWords shown;
    auto add = [&](const Run& run, std::uint64_t page) {
        if (written_as_shown(run) && !shown.contains(&run))
            shown.emplace(&run, compose::special_text(document, job, *run.special, page, values));
    };
    // Stories in page frames come first, then those of templates page by page: a run takes the first page
    // it is shown on; a block past the story's last frame the page where the story stops.
    // A template's story stands on many pages: what shows its own page has no one text for all of them,
    // and one page's words would stand on every page, so it stays out.
    std::unordered_set<const Run*> left_out;
    for (const compose::ComposedStory& story : composed) {
        const Story* model_story = find_story(document, story.story_id);
        if (model_story == nullptr) continue;
        std::uint64_t page = story.template_page.value_or(0);
        for (std::size_t b = 0; b < model_story->blocks.size(); ++b) {
            if (b < story.placements.size() && story.placements[b].placed != 0)
                page = story.placements[b].page_index;
            for_each_run(model_story->blocks[b], [&](const Run& run) {
                if (story.template_page && written_as_shown(run) &&
                    compose::shows_its_own_page(document, *run.special))
                    left_out.insert(&run);
                else
                    add(run, page);
            });
        }
    }
    // A story no frame shows, as on the first page.
    for (const auto& story : document.stories) {
        for (const Block& block : story->blocks)
            for_each_run(block, [&](const Run& run) {
                if (!left_out.contains(&run)) add(run, 0);
            });
    }
    // What a template leaves out stays out where the same story also stands on a page.
    for (const Run* run : left_out) shown.erase(run);
    return shown;
}

ShownWords idml_shown_words(const Document& document, const compose::CompositionJob& job) {
    if (!holds_run_written_as_shown(document)) return {};
    compose::LayoutContext context(text_engine::scan_system_fonts());
    const std::vector<compose::ComposedStory> composed = compose::compose_document(context, document, job);
    return idml_shown_words(document, composed, job, context.variables);
}

ShownWords idml_shown_words(const Document& document) {
    compose::CompositionJob job;
    job.date = compose::today_utc();
    return idml_shown_words(document, job);
}

}  // namespace layout::idml

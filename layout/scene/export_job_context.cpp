#include "layout/scene/export_job_context.hpp"

#include <utility>

#include "layout/compose/document_composition.hpp"

namespace layout::scene {

std::vector<compose::ComposedStory> export_job_context(compose::LayoutContext& context,
                                                       std::string_view display_name,
                                                       const model::Document& document) {
    return export_job_context(
        context, compose::CompositionJob{std::string(display_name), compose::today_utc()}, document);
}

std::vector<compose::ComposedStory> export_job_context(compose::LayoutContext& context,
                                                       const compose::CompositionJob& job,
                                                       const model::Document& document) {
    const bool built_ahead = std::exchange(context.build_lines_ahead, true);
    auto composed = compose::compose_document(context, document, job);
    context.build_lines_ahead = built_ahead;
    return composed;
}

}  // namespace layout::scene

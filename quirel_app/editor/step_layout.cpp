#include "quirel_app/editor/step_layout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/compose/document_composition.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/text_frame_scene.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Document;
using layout::model::Id;
using layout::scene::PagePlacement;

constexpr double row_gap = 48.0;

// The document showing only the template: one empty page using it, two when facing, no sections.
std::optional<Document> template_copy(const Document& document, std::optional<Id> edited_template) {
    if (!edited_template) return std::nullopt;
    const bool exists = std::any_of(document.masters.begin(), document.masters.end(),
                                    [&](const layout::model::Master& m) { return m.id == *edited_template; });
    if (!exists) return std::nullopt;
    Document copy = layout::model::clone_document(document);
    layout::model::Page page;
    page.master = *edited_template;
    copy.pages = layout::model::PageList();
    copy.pages.push_back(page);
    if (copy.setup.facing) copy.pages.push_back(page);
    copy.sections.clear();
    return copy;
}

bool reusable(const StepLayout& previous, const Document& document, std::optional<Id> template_key,
              const layout::compose::CompositionJob& job) {
    return previous.document && previous.composition && previous.template_key == template_key &&
           previous.job == job && layout::model::eq_document(*previous.document, document);
}

}  // namespace

std::vector<PagePlacement> page_placements(const Document& document) {
    std::vector<PagePlacement> placements;
    placements.reserve(document.pages.size());
    const bool facing = document.setup.facing;
    double y = 0;
    const auto spreads = layout::model::page_spreads(facing, document.pages.size());
    for (std::size_t s = 0; s < spreads.size(); ++s) {
        const auto& spread = spreads[s];
        double row_height = 0;
        for (std::size_t page : spread) {
            const double height = layout::model::page_size(document, page).height;
            if (!std::isnan(height)) row_height = std::max(row_height, height);
        }
        double x = 0;
        if (facing) {
            // Left-hand pages lead the spread and lie left of the spine.
            for (std::size_t page : spread) {
                if (page % 2 == 0) break;
                x -= layout::model::page_size(document, page).width;
            }
        }
        for (std::size_t page : spread) {
            const auto size = layout::model::page_size(document, page);
            placements.push_back({x, y, size.width, size.height, page, s});
            x += size.width;
        }
        y += row_height + row_gap;
    }
    return placements;
}

std::vector<PagePlacement> template_placements(const Document& document) {
    const double w = document.setup.width;
    const double h = document.setup.height;
    if (document.setup.facing) return {{-w, 0, w, h, 1, 0}, {0, 0, w, h, 0, 0}};
    return {{0, 0, w, h, 0, 0}};
}

StepLayout lay_out_step(TextContext& context, const doc_format::DocumentState& state,
                        std::optional<Id> edited_template, std::uint64_t change_counter,
                        const StepLayout* previous) {
    std::optional<Document> substituted = template_copy(state.layout, edited_template);
    const std::optional<Id> template_key = substituted ? edited_template : std::nullopt;
    const layout::compose::CompositionJob job{context.name, layout::compose::today_utc()};
    const Document& source = substituted ? *substituted : state.layout;

    StepLayout result;
    result.template_key = template_key;
    result.change_counter = change_counter;
    result.job = job;
    if (previous && reusable(*previous, source, template_key, job)) {
        result.page_scenes = previous->page_scenes;
        result.placements = previous->placements;
        result.document = previous->document;
        result.composition = previous->composition;
        result.template_document = previous->template_document;
        return result;
    }

    auto document = std::make_shared<const Document>(
        substituted ? std::move(*substituted) : layout::model::clone_document(state.layout));
    auto composition = std::make_shared<const ComposedStories>(
        layout::compose::compose_document(*context.layout, *document, job));
    const layout::scene::ComposedText text(*document, *composition);
    result.page_scenes.reserve(document->pages.size());
    for (std::size_t page = 0; page < document->pages.size(); ++page) {
        result.page_scenes.push_back(std::make_shared<const layout::scene::PageScene>(
            layout::scene::draw_page_items(*document, text, page, false)));
    }
    result.placements = template_key ? template_placements(*document) : page_placements(*document);
    if (template_key) result.template_document = document;
    result.document = std::move(document);
    result.composition = std::move(composition);
    return result;
}

}  // namespace quirel_app::editor

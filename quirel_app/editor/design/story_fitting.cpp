#include "quirel_app/editor/design/story_fitting.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "layout/compose/frame_queries.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"
#include "layout/scene/export_job_context.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/object_edits.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::design {

namespace model = layout::model;

namespace {

bool story_fits(layout::compose::LayoutContext& context, std::string_view display_name,
                const model::Document& document, model::Id story) {
    const std::vector<model::Id> overset =
        layout::compose::overset_stories(layout::scene::export_job_context(context, display_name, document));
    return std::ranges::find(overset, story) == overset.end();
}

void shrink_paragraph(const model::Styles& styles, model::Para& para) {
    const model::TextFormat base = model::resolve_style(styles, para).format.character;
    for (model::Run& run : para.runs) {
        const float size =
            model::resolve_char_format(styles.sheet.character_styles, base, run.style, *run.props).size;
        run.props->size = std::max(size * kShrinkFactor, kSmallestShrunkSize);
    }
    if (para.props->leading) para.props->leading->value *= kShrinkFactor;
}

}  // namespace

std::size_t shrink_story_to_fit(layout::compose::LayoutContext& context, std::string_view display_name,
                                model::Document& document, model::Id story) {
    std::size_t passes = 0;
    while (passes < kMostShrinkPasses && !story_fits(context, display_name, document, story)) {
        model::Story* found = model::find_story_mut(document, story);
        if (!found) break;
        for (model::Block& block : found->blocks.make_mut_all())
            if (model::Para* para = std::get_if<model::Para>(&block))
                shrink_paragraph(document.styles, *para);
        ++passes;
    }
    return passes;
}

bool grow_last_frame(layout::compose::LayoutContext& context, std::string_view display_name,
                     model::Document& document, model::Id story) {
    const model::Story* found = model::find_story(document, story);
    if (!found || found->frames.empty()) return false;
    const model::Id last = found->frames.back();
    const model::Item* item = model::find_layout_item_mut(document, last);
    if (!item || !std::holds_alternative<model::TextFrame>(item->kind)) return false;
    const model::Id ids[] = {last};
    items::change_items(document, ids, items::auto_height_change());
    // How far the composed text reaches below the frame's content box.
    double below = 0.0;
    for (const layout::compose::ComposedStory& composed :
         layout::scene::export_job_context(context, display_name, document)) {
        if (composed.story_id != story) continue;
        for (const layout::compose::ChainFrame& frame : composed.frames)
            if (frame.item_id == last && std::isfinite(frame.content_bottom))
                below = std::max(below, frame.content_bottom - frame.y1);
    }
    if (below > 0.0) model::find_layout_item_mut(document, last)->bounds.y1 += below;
    return true;
}

Select on_fits_grow(gui::WeakEntity<Editor> editor, model::Id story) {
    return editor_select(std::move(editor), [story](Editor& e, gui::Window& window, EditorContext& cx) {
        const doc_format::DocumentState* shown = view_document(e);
        if (!shown) return;
        const model::Story* found = model::find_story(shown->layout, story);
        if (!found || found->frames.empty()) return;
        DocumentTab* tab = e.current();
        if (!tab || !tab->text_context.layout) return;
        layout::compose::LayoutContext& context = *tab->text_context.layout;
        const std::string name = tab->text_context.name;
        object_edit(e, window, cx, &texts::UndoTexts::undo_design_taller_frame,
                    [&](doc_format::DocumentState& state) -> EditResult {
                        grow_last_frame(context, name, state.layout, story);
                        return {};
                    });
    });
}

Select on_fits_shrink(gui::WeakEntity<Editor> editor, model::Id story) {
    return editor_select(std::move(editor), [story](Editor& e, gui::Window& window, EditorContext& cx) {
        DocumentTab* tab = e.current();
        if (!tab || !tab->text_context.layout) return;
        layout::compose::LayoutContext& context = *tab->text_context.layout;
        const std::string name = tab->text_context.name;
        object_edit(e, window, cx, &texts::UndoTexts::undo_design_smaller_text,
                    [&](doc_format::DocumentState& state) -> EditResult {
                        shrink_story_to_fit(context, name, state.layout, story);
                        return {};
                    });
    });
}

}  // namespace quirel_app::editor::design

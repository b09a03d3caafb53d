#include "quirel_app/editor/canvas/look_click.hpp"

#include <algorithm>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/items/item_changes.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;

const model::Para* first_paragraph(const model::Story& story) {
    for (const model::Block& block : story.blocks) {
        if (const auto* para = std::get_if<model::Para>(&block)) return para;
    }
    return nullptr;
}

PickedText pick_text(const model::Para& para) {
    PickedText text{para.style, para.props, std::nullopt, {}};
    if (para.runs.empty()) return text;
    const auto with_text =
        std::ranges::find_if(para.runs, [](const model::Run& r) { return !r.text.empty(); });
    const model::Run& run = with_text != para.runs.end() ? *with_text : para.runs.front();
    text.character_style = run.style;
    text.character = *run.props;
    return text;
}

void apply_text(model::Document& document, std::span<const model::Id> targets, const PickedText& text) {
    for (const model::Id id : model::story_ids_of_items(document, targets)) {
        model::Story* story = model::find_story_mut(document, id);
        if (!story) continue;
        for (model::Block& block : story->blocks.make_mut_all()) {
            auto* para = std::get_if<model::Para>(&block);
            if (!para) continue;
            para->style = text.paragraph_style;
            para->props = text.paragraph;
            for (model::Run& run : para->runs) {
                run.style = text.character_style;
                run.props = text.character;
            }
        }
    }
}

}  // namespace

PickedLook pick_look(const model::Document& document, const model::Item& item) {
    PickedLook look;
    look.appearance.fill = item.appearance.fill;
    look.appearance.stroke = item.appearance.stroke;
    look.appearance.corner_radius = item.appearance.corner_radius;
    look.appearance.opacity = item.appearance.opacity;
    if (const model::TextFrame* frame = model::as_text_frame(item)) {
        const model::Story* story = model::find_story(document, frame->story);
        const model::Para* para = story ? first_paragraph(*story) : nullptr;
        if (para) look.text = pick_text(*para);
    }
    return look;
}

void apply_look_click(Editor& editor, gui::Window& window, EditorContext& cx, double x, double y) {
    std::optional<StepLayout> storage;
    std::optional<HitView> view = editor_hit_view(editor, storage);
    if (!view || !view->layout->document) return;
    view->editing_template = true;  // this tool reaches template items always
    const std::optional<ItemHit> hit = item_at_point(*view, x, y);
    if (!hit || !hit->item) return;
    const model::Item* clicked = find_document_item(*view->layout->document, hit->item->id);
    if (!clicked) return;
    const PickedLook look = pick_look(*view->layout->document, *clicked);

    std::vector<model::Id> targets = selection_ids(editor);
    std::erase(targets, clicked->id);
    if (targets.empty()) return;
    object_edit(editor, window, cx, &texts::UndoTexts::undo_look,
                [&](doc_format::DocumentState& state) -> EditResult {
                    items::change_items(state.layout, targets, items::picked_look_change(look.appearance));
                    if (look.text) apply_text(state.layout, targets, *look.text);
                    return {};
                });
}

}  // namespace quirel_app::editor::canvas_edit

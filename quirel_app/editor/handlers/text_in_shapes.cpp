#include "quirel_app/editor/handlers/text_in_shapes.hpp"

#include "layout/model/item_lookup.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {

namespace model = layout::model;

namespace {

void put_caret_in_story(Editor& editor, model::Id story, EditorContext& cx) {
    editor.current()->caret = TextCaret{std::nullopt, story, {0, 0}, {0, 0}};
    cx.notify();
}

}  // namespace

std::optional<model::Id> shape_to_text_frame(model::Document& document, model::Id id, bool along_edge) {
    const model::Item* found = find_document_item(document, id);
    const auto* shape = found ? std::get_if<model::Shape>(&found->kind) : nullptr;
    if (!shape || (!along_edge && std::holds_alternative<model::Line>(*shape))) return std::nullopt;
    const model::Id story_id = model::take_id(document);
    model::Item* item = model::find_layout_item_mut(document, id);
    const model::Shape geometry = std::get<model::Shape>(item->kind);
    item->frame_shape = geometry;
    model::TextFrame frame;
    frame.story = story_id;
    if (along_edge) {
        frame.path =
            model::PathText{std::holds_alternative<model::Ellipse>(geometry) ? 0.5 : 0.0, false, 0.0};
    } else {
        frame.gutter = document.setup.gutter;
        if (!item->appearance.inset) item->appearance.inset = model::Insets::all(6.0);
    }
    item->kind = frame;
    model::Story story;
    story.id = story_id;
    story.blocks = {model::new_paragraph("body", "")};
    story.frames = {id};
    document.stories.push_back(base::Cow<model::Story>(std::move(story)));
    return story_id;
}

void place_text_on_path(Editor& editor, std::optional<model::Id> target, gui::Window& window,
                        EditorContext& cx) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    const std::vector<model::Id> selection = selection_ids(editor);
    if (!target && !selection.empty()) target = selection.front();
    const model::Item* item = document_open(editor) && target
                                  ? find_document_item(current_step_document(editor)->layout, *target)
                                  : nullptr;
    if (!item || !std::holds_alternative<model::Shape>(item->kind) || item->locked) {
        show_refusal(std::string(text.objcmd_text_on_path_refused), cx.app());
        return;
    }
    const model::Id id = *target;
    std::optional<model::Id> story;
    object_edit_selecting(
        editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_text_on_path),
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& chosen) {
            story = shape_to_text_frame(state.layout, id, true);
            chosen = std::vector<model::Id>{id};
            return EditResult{};
        });
    if (!story) return;
    put_caret_in_story(editor, *story, cx);
    editor.reveal_caret = true;  // a shape's edge may run out of the view
}

void on_text_on_path(Editor& editor, const quirel::TextOnPath&, gui::Window& window, EditorContext& cx) {
    place_text_on_path(editor, std::nullopt, window, cx);
}

void on_text_in_shape(Editor& editor, const quirel::TextInShape&, gui::Window& window, EditorContext& cx) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    const std::vector<model::Id> selection = selection_ids(editor);
    if (!document_open(editor) || selection.empty()) {
        show_refusal(std::string(text.objcmd_text_in_shape_refused), cx.app());
        return;
    }
    std::optional<model::Id> story;
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_text_in_shape),
                [&](doc_format::DocumentState& state) {
                    story = shape_to_text_frame(state.layout, selection.front(), false);
                    return EditResult{};
                });
    if (story)
        put_caret_in_story(editor, *story, cx);
    else
        show_refusal(std::string(text.objcmd_text_in_shape_refused), cx.app());
}

}  // namespace quirel_app::editor

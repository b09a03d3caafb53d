#include <algorithm>
#include <string>
#include <vector>

#include "layout/compose/story_queries.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"
#include "quirel_app/editor/refs/note_sheet.hpp"
#include "quirel_app/editor/sheets/auto_styles_sheet.hpp"
#include "quirel_app/editor/story_editor/story_editor_sheet.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

// A text frame among the page items (groups searched), else among the templates' items.
model::Item* find_frame_mut(model::Document& document, model::Id id) {
    model::Item* item = model::find_layout_item_mut(document, id);
    return item && model::as_text_frame(*item) ? item : nullptr;
}

}  // namespace

void on_unthread(Editor& editor, const quirel::Unthread&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> selection = selection_ids(editor);
    if (selection.empty()) return;
    const model::Id target = selection.front();
    object_edit(
        editor, window, cx, &texts::UndoTexts::textcmd_undo_unthread, [&](doc_format::DocumentState& state) {
            model::Document& document = state.layout;
            const model::Item* frame = find_frame_mut(document, target);
            if (!frame) return EditResult{};
            const model::Story* found = model::find_story(document, model::as_text_frame(*frame)->story);
            if (!found) return EditResult{};
            const auto at = std::find(found->frames.begin(), found->frames.end(), target);
            if (at == found->frames.end() || at + 1 == found->frames.end()) return EditResult{};
            const auto kept = static_cast<std::size_t>(at - found->frames.begin()) + 1;
            model::Story& story = *model::find_story_mut(document, found->id);
            const std::vector<model::Id> cut(story.frames.begin() + kept, story.frames.end());
            story.frames.resize(kept);
            model::Story fresh;
            fresh.id = document.next_id == 0 ? 1 : document.next_id;
            document.next_id = fresh.id + 1;
            fresh.blocks = {model::new_paragraph(std::nullopt, "")};
            fresh.frames = cut;
            document.stories.push_back(base::Cow<model::Story>(fresh));
            for (const model::Id id : cut)
                if (model::Item* item = find_frame_mut(document, id))
                    std::get<model::TextFrame>(item->kind).story = fresh.id;
            return EditResult{};
        });
}

void on_autoflow(Editor& editor, const quirel::Autoflow&, gui::Window& window, EditorContext& cx) {
    commands::autoflow_story(editor, window, cx);
}

void on_story_editor(Editor& editor, const quirel::StoryEditor&, gui::Window& window, EditorContext& cx) {
    const auto attrs = text::text_attrs_at_caret(editor);
    if (!attrs) {
        show_refusal(std::string(texts::current_texts<texts::Catalogue>().textcmd_story_editor_refused),
                     cx.app());
        return;
    }
    if (!document_open(editor)) return;
    const model::Story* story = model::find_story(current_step_document(editor)->layout, attrs->story);
    if (!story) return;
    std::string joined;
    const std::vector<std::string> lines = layout::compose::story_blocks_text(story->blocks);
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    story_editor::StoryEditor sheet;
    sheet.editor = cx.weak_entity();
    sheet.input = new_text_input(cx.app(), true, std::move(joined));
    sheet.story = attrs->story;
    const gui::FocusHandle focus = sheet.input.read(cx.app()).focus;
    open_sheet(editor, std::move(sheet), story_editor::sheet_width, window, cx,
               [](story_editor::StoryEditor& s, gui::Context<story_editor::StoryEditor>& scx) {
                   s.input_changes = redraw_on_input(s.input, scx);
               });
    // The dialog takes the focus as it opens; the text is where the typing goes.
    window.focus(focus);
}

void on_text_frame_options(Editor& editor, const quirel::TextFrameOptions&, gui::Window&, EditorContext& cx) {
    editor.inspector_tab = 0;
    editor.panels_shown = true;
    cx.notify();
}

void on_tab_stops(Editor& editor, const quirel::TabStops&, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_tabs_sheet_window)
        editor.services->open_tabs_sheet_window(editor, window, cx);
}

void on_insert_table(Editor& editor, const quirel::InsertTable&, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_table_sheet_window)
        editor.services->open_table_sheet_window(editor, std::nullopt, window, cx);
}

void on_table_options(Editor& editor, const quirel::TableOptions&, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_table_options_window)
        editor.services->open_table_options_window(editor, window, cx);
}

void on_para_extras(Editor& editor, const quirel::ParaExtras&, gui::Window& window, EditorContext& cx) {
    para_extras::open_para_extras(editor, window, cx);
}

void on_auto_styles(Editor& editor, const quirel::AutoStyles&, gui::Window& window, EditorContext& cx) {
    auto_styles::open_auto_styles(editor, window, cx);
}

void on_insert_footnote(Editor& editor, const quirel::InsertFootnote&, gui::Window& window,
                        EditorContext& cx) {
    footnotes::open_note_window(editor, false, window, cx);
}

void on_edit_footnote(Editor& editor, const quirel::EditFootnote&, gui::Window& window, EditorContext& cx) {
    footnotes::open_note_window(editor, true, window, cx);
}

}  // namespace quirel_app::editor

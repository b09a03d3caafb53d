#include "quirel_app/editor/lists/template_list.hpp"

#include <algorithm>
#include <unordered_set>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::lists {

namespace model = layout::model;

namespace {

// The text frames of both sides of the template, groups searched through: frame id and story.
std::vector<std::pair<model::Id, model::Id>> frames_on(const model::Master& master) {
    std::vector<std::pair<model::Id, model::Id>> frames;
    std::vector<const model::Item*> items;
    for (const model::MasterPage* side : {&master.left, &master.right})
        for (const model::Item& item : *side->items) model::collect_items(item, items);
    for (const model::Item* item : items)
        if (const model::TextFrame* frame = model::as_text_frame(*item))
            frames.emplace_back(item->id, frame->story);
    return frames;
}

void apply_to_current_page(Editor& editor, gui::Window& window, EditorContext& cx,
                           std::optional<model::Id> template_id) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const std::size_t pages[] = {tab->current_page};
    commands::apply_template_to_pages(editor, window, cx, pages, template_id.has_value(),
                                      template_id.value_or(0));
}

}  // namespace

bool delete_template(model::Document& document, model::Id id) {
    const auto found = std::ranges::find(document.masters, id, &model::Master::id);
    if (found == document.masters.end()) return false;
    std::unordered_set<model::Id> gone_frames;
    std::unordered_set<model::Id> stories;
    for (const auto& [frame, story] : frames_on(*found)) {
        gone_frames.insert(frame);
        stories.insert(story);
    }
    document.masters.erase(found);
    for (std::size_t i = 0; i < document.pages.size(); ++i)
        if (document.pages[i].master == id) document.pages.make_mut(i).master.reset();
    for (model::Master& master : document.masters)
        if (master.based_on == id) master.based_on.reset();
    // A story threaded on into pages or other templates keeps its text there, less the frames that went.
    for (const model::Item* item : model::all_items(document))
        if (const model::TextFrame* frame = model::as_text_frame(*item)) stories.erase(frame->story);
    if (!stories.empty())
        document.stories.erase_if([&](const auto& story) { return stories.contains(story->id); });
    for (std::size_t s = 0; s < document.stories.size(); ++s) {
        const auto& frames = document.stories[s]->frames;
        if (std::ranges::none_of(frames, [&](model::Id f) { return gone_frames.contains(f); })) continue;
        std::erase_if(document.stories.make_mut(s).make_mut().frames,
                      [&](model::Id f) { return gone_frames.contains(f); });
    }
    return true;
}

TemplateSheetSeed template_sheet_seed(const model::Document& document, const model::Master& master) {
    TemplateSheetSeed seed{model::clone_master(master), master.name, master.prefix, {}, master.id};
    for (const model::Master& other : document.masters)
        if (other.id != master.id) seed.others.emplace_back(other.id, other.name);
    return seed;
}

void on_master_row(model::Id id, const gui::ClickEvent& click, Editor& editor, gui::Window& window,
                   EditorContext& cx) {
    if (click.from_keyboard || click.click_count < 2 || !editor.current()) return;
    set_edited_template(editor, id, window, cx);
}

void on_master_apply(model::Id id, Editor& editor, gui::Window& window, EditorContext& cx) {
    apply_to_current_page(editor, window, cx, id);
}

void on_master_none(Editor& editor, gui::Window& window, EditorContext& cx) {
    apply_to_current_page(editor, window, cx, std::nullopt);
}

void on_master_edit(model::Id id, Editor& editor, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state || !editor.services || !editor.services->open_template_window) return;
    const auto& masters = state->layout.masters;
    const auto found = std::ranges::find(masters, id, &model::Master::id);
    if (found == masters.end()) return;
    editor.services->open_template_window(editor, template_sheet_seed(state->layout, *found), window, cx);
}

void on_master_del(model::Id id, Editor& editor, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    if (tab->history().edited_template == id) set_edited_template(editor, std::nullopt, window, cx);
    object_edit(editor, window, cx, &texts::UndoTexts::lists_undo_delete_template,
                [&](doc_format::DocumentState& state) -> EditResult {
                    delete_template(state.layout, id);
                    return {};
                });
}

}  // namespace quirel_app::editor::lists

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "gui_kit/panels.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/model/item_copy.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/committing_edits.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/commands/picture_in_text.hpp"
#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

const texts::Catalogue& catalogue() {
    return texts::current_texts<texts::Catalogue>();
}

bool holds_text_frame(const std::vector<model::Item>& items) {
    std::vector<const model::Item*> all;
    for (const model::Item& item : items) model::collect_items(item, all);
    return std::any_of(all.begin(), all.end(), [](const model::Item* i) { return model::as_text_frame(*i); });
}

// Takes the items with these ids out of the list, in list order, as one object: the item, or a new group.
std::optional<model::Item> take_out_as_object(model::Document& document, std::vector<model::Item>& list,
                                              const std::vector<model::Id>& ids) {
    const std::unordered_set<model::Id> wanted(ids.begin(), ids.end());
    std::vector<model::Item> taken;
    std::erase_if(list, [&](model::Item& item) {
        if (!wanted.contains(item.id)) return false;
        taken.push_back(std::move(item));
        return true;
    });
    if (taken.empty()) return std::nullopt;
    if (taken.size() == 1) return std::move(taken.front());
    model::Item group;
    group.id = model::take_id(document);
    group.layer = taken.front().layer;
    group.bounds = model::item_extent(taken.front());
    for (const model::Item& member : taken) {
        const model::Rect r = model::item_extent(member);
        group.bounds = {std::min(group.bounds.x0, r.x0), std::min(group.bounds.y0, r.y0),
                        std::max(group.bounds.x1, r.x1), std::max(group.bounds.y1, r.y1)};
    }
    group.kind = model::Group{std::move(taken)};
    return group;
}

// The index of the object run that ends exactly at the caret's head.
std::optional<std::size_t> object_run_before(const model::Document& document, const TextCaret& caret) {
    const model::Story* story = model::find_story(document, caret.story);
    if (!story || caret.head.paragraph >= story->blocks.size()) return std::nullopt;
    const auto* para = std::get_if<model::Para>(&story->blocks[caret.head.paragraph]);
    if (!para) return std::nullopt;
    std::size_t end = 0;
    for (std::size_t i = 0; i < para->runs.size(); ++i) {
        end += para->runs[i].length();
        if (end < caret.head.offset) continue;
        const auto& special = para->runs[i].special;
        if (end == caret.head.offset && special && std::holds_alternative<model::AnchoredObject>(*special))
            return i;
        return std::nullopt;
    }
    return std::nullopt;
}

// Where the story's first placement laid out the object before the caret.
std::optional<canvas_edit::AnchoredObjectRequest> laid_out_object(const StepLayout& laid_out,
                                                                  const TextCaret& caret, std::size_t run) {
    const model::Document& document = *laid_out.document;
    const model::Story* story = model::find_story(document, caret.story);
    const std::uint64_t offset = caret.head.offset - model::kObjectReplacement.size();
    for (const layout::compose::ComposedStory& composed : *laid_out.composition) {
        if (composed.story_id != caret.story || composed.template_page) continue;
        const auto map = layout::compose::paragraph_offset_map(document, composed.texts, story->blocks,
                                                               caret.head.paragraph);
        if (!map) return std::nullopt;
        const std::uint64_t shown = layout::compose::display_offset_of(*map, offset);
        for (const layout::compose::PlacedInlineObject& placed : composed.inline_objects) {
            if (placed.block != caret.head.paragraph || placed.anchor != shown) continue;
            if (placed.frame >= composed.frames.size()) return std::nullopt;
            model::Item item = placed.item;
            const auto& t = placed.transform;
            item.transform = {t[0], t[1], t[2], t[3], t[4], t[5]};
            return canvas_edit::AnchoredObjectRequest{std::move(item), caret.story, caret.head.paragraph, run,
                                                      composed.frames[placed.frame].page_index};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void on_paste_into_text(Editor& editor, const quirel::PasteIntoText&, gui::Window& window,
                        EditorContext& cx) {
    if (!document_open(editor) || !editor.current()->caret || editor.copied.items.empty())
        return show_refusal(std::string(catalogue().textcmd_copy_object_first), cx.app());
    if (holds_text_frame(editor.copied.items))
        return show_refusal(std::string(catalogue().textcmd_no_frames_in_text), cx.app());
    const DocumentTab& tab = *editor.current();
    const model::Document& document = tab.history().current_state().layout;
    const model::PlacementTarget target = commands::placement_target(tab, document);
    const model::Id layer = canvas_edit::new_item_layer(editor, document);
    const model::CopiedItems copied = editor.copied;
    commands::insert_object_at_caret(editor, window, cx,
                                     [&](model::Document& copy, std::optional<std::vector<model::Id>>&) {
                                         const std::vector<model::Id> pasted =
                                             model::import_item_resources(copy, target, copied, layer, 0, 0);
                                         std::vector<model::Item>* list = model::target_items(copy, target);
                                         return list ? take_out_as_object(copy, *list, pasted) : std::nullopt;
                                     });
}

void on_picture_in_text(Editor& editor, const quirel::PictureInText&, gui::Window& window,
                        EditorContext& cx) {
    if (!document_open(editor) || !editor.current()->caret)
        return show_refusal(std::string(catalogue().click_into_text_first), cx.app());
    auto panel = gui_kit::prompt_for_paths(
        cx.app(), window.id(),
        gui_kit::OpenPanelOptions(
            true, false, false, std::nullopt, {},
            gui_kit::panel_title(texts::current_texts<texts::Catalogue>().win_menu_picture_in_text),
            commands::picture_kinds()));
    tasks::picture_in_text_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel),
                                        commands::place_picture_in_text);
}

void on_release_object(Editor& editor, const quirel::ReleaseObject&, gui::Window& window, EditorContext& cx) {
    const std::string refusal(catalogue().textcmd_release_refused);
    if (!document_open(editor) || !editor.current()->caret) return show_refusal(refusal, cx.app());
    const std::optional<StepLayout> laid_out = clone_current_layout(editor);
    if (!laid_out) return;
    const TextCaret caret = *editor.current()->caret;
    if (!laid_out->document || !laid_out->composition) return;
    const std::optional<std::size_t> run = object_run_before(*laid_out->document, caret);
    if (!run) return show_refusal(refusal, cx.app());
    const auto request = laid_out_object(*laid_out, caret, *run);
    if (!request) return;
    canvas_edit::release_anchored_item(editor, &texts::UndoTexts::textcmd_undo_release, window, cx, *request);
    if (DocumentTab* tab = editor.current()) tab->caret.reset();
    cx.notify();
}

}  // namespace quirel_app::editor

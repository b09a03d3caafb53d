#include <algorithm>

#include "canvas/hit_test.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/canvas_thread.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::handlers {
namespace {

namespace model = layout::model;

bool blank(const model::Story& story) {
    for (const model::Block& block : story.blocks) {
        const auto* para = std::get_if<model::Para>(&block);
        if (!para) return false;
        for (char c : model::paragraph_text(*para))
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// Below this height a gap between frames is no room for the text.
constexpr double least_frame_height = 36;

// The column of the page around x (edges included), else the page's margin box, cut to the room
// around y that no item in the column takes: from the item above to the item below. Clicked on an
// item, or where the room is too low, the frame starts at the click instead.
model::Rect continuation_rect(const model::Document& document, std::size_t page, double x, double y,
                              const std::vector<model::Rect>& taken) {
    model::Rect column = model::content_box(document, page);
    for (const model::Rect& c : model::page_column_rects(document, page))
        if (c.x0 <= x && x <= c.x1) column = c;
    model::Rect room = column;
    bool on_an_item = false;
    for (const model::Rect& item : taken) {
        if (item.x1 <= column.x0 || item.x0 >= column.x1) continue;
        if (item.y1 <= y) {
            room.y0 = std::max(room.y0, item.y1);
        } else if (item.y0 >= y) {
            room.y1 = std::min(room.y1, item.y0);
        } else {
            on_an_item = true;
        }
    }
    if (!on_an_item && room.height() >= least_frame_height) return room;
    room = column;
    room.y0 = std::clamp(y, column.y0, std::max(column.y0, column.y1 - least_frame_height));
    return room;
}

// Takes the frame out of every story's chain; a story left without a frame goes.
void leave_chains(model::Document& document, model::Id frame, model::Id keep) {
    std::vector<model::Id> orphans;
    for (std::size_t i = 0; i < document.stories.size(); ++i) {
        if (document.stories[i]->id == keep) continue;
        const auto& frames = document.stories[i]->frames;
        if (std::ranges::find(frames, frame) == frames.end()) continue;
        model::Story& story = document.stories.make_mut(i).make_mut();
        std::erase(story.frames, frame);
        if (story.frames.empty()) orphans.push_back(story.id);
    }
    document.stories.erase_if(
        [&](const base::Cow<model::Story>& s) { return std::ranges::find(orphans, s->id) != orphans.end(); });
}

}  // namespace

void continue_thread(Editor& editor, model::Id story, const canvas_edit::HitView& view, double x, double y,
                     gui::Window& window, EditorContext& cx) {
    const auto placement = view.layout ? canvas::page_at_point(view.layout->placements, x, y) : std::nullopt;
    if (!placement) return;
    const std::size_t page = placement->page_index;
    const double px = x - placement->x;
    const double py = y - placement->y;
    const model::Document& shown = *view.layout->document;
    std::optional<model::Id> target;
    const double tolerance = canvas_edit::kHitPixels / std::max(view.zoom, 1e-6);
    std::vector<model::Rect> taken;
    for (const model::Item* item : canvas::page_items_topmost_first(shown, page, view.editing_template))
        taken.push_back(model::item_extent(*item));
    for (const model::Item* item : canvas::page_items_topmost_first(shown, page, view.editing_template)) {
        if (!canvas::item_hit_test(*item, px, py, tolerance)) continue;
        if (const auto* frame = std::get_if<model::TextFrame>(&item->kind); frame && frame->story != story) {
            const model::Story* old = model::find_story(shown, frame->story);
            if (old && blank(*old)) target = item->id;
        }
        break;
    }
    // A new frame goes where pasted objects go: onto the page, or onto the side of the template being
    // edited (whose pages the view shows in place of the document's).
    const std::optional<model::Id> edited = editor.current()->history().edited_template;
    const model::PlacementTarget place = canvas_edit::new_item_target(edited, page);
    const model::Rect rect = continuation_rect(shown, page, px, py, taken);
    const model::Id layer = canvas_edit::new_item_layer(editor, shown);
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::canvas_input_undo_continue,
        [&](doc_format::DocumentState& state,
            std::optional<std::vector<model::Id>>& selection) -> EditResult {
            model::Document& d = state.layout;
            if (!model::find_story(d, story)) return std::unexpected(EditRefusal{});
            std::optional<model::Id> frame_id = target;
            if (!frame_id)
                frame_id = model::new_story_frame(d, place, rect, {model::new_paragraph("body", "")}, layer);
            model::Item* frame = frame_id ? model::find_layout_item_mut(d, *frame_id) : nullptr;
            if (!frame || !std::holds_alternative<model::TextFrame>(frame->kind))
                return std::unexpected(EditRefusal{});
            std::get<model::TextFrame>(frame->kind).story = story;
            leave_chains(d, *frame_id, story);
            model::Story& continued = *model::find_story_mut(d, story);
            if (std::ranges::find(continued.frames, *frame_id) == continued.frames.end())
                continued.frames.push_back(*frame_id);
            selection = std::vector<model::Id>{*frame_id};
            return {};
        });
}

}  // namespace quirel_app::editor::handlers

#include "quirel_app/editor/find/text_hits.hpp"

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/text/caret_view.hpp"

namespace quirel_app::editor::find {

void show_story_range(Editor& editor, layout::model::Id story, layout::model::TextPos anchor,
                      layout::model::TextPos head, gui::Window& window, EditorContext& cx) {
    if (DocumentTab* tab = editor.current()) {
        tab->caret = TextCaret{std::nullopt, story, anchor, head};
        const layout::model::Document& document = tab->history().current_state().layout;
        const layout::model::Story* found = layout::model::find_story(document, story);
        if (found && !found->frames.empty()) {
            const auto place = layout::model::find_item_list(document, found->frames.front());
            // A frame on a template only leaves the view where it is.
            if (place && !place->on_template() && editor.services && editor.services->show_page) {
                // A long story runs over many pages: the one the hit is drawn on, once composed.
                const auto page = text::caret_page(editor, head).value_or(place->index);
                editor.services->show_page(editor, page, false, window, cx);
            }
        }
    }
    editor.tool = Tool{};
    cx.notify();
}

}  // namespace quirel_app::editor::find

#include "quirel_app/editor/find/text_hits.hpp"

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"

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
                editor.services->show_page(editor, place->index, false, window, cx);
            }
        }
    }
    editor.tool = Tool{};
    cx.notify();
}

bool replace_selection_as_step(Editor& editor, gui::Window& window, EditorContext& cx,
                               doc::CatalogueText label, std::string_view text) {
    const DocumentTab* tab = editor.current();
    if (!tab) return false;
    const auto& styles = tab->history().current_state().layout.styles.sheet.paragraph_styles;
    return caret_edit(editor, window, cx, label, CaretCommit::NewStep,
                      [&](layout::model::Story& story, layout::model::TextPos at) -> layout::model::TextPos {
                          return layout::model::insert_story_text(styles, story.blocks, at, text);
                      });
}

}  // namespace quirel_app::editor::find

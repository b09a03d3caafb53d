#include "quirel_app/editor/commands/picture_in_text.hpp"

#include <algorithm>

#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_copy.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/commands/picture_file.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/inline_insert.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {

void place_picture_in_text(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                           EditorContext& cx) {
    auto picture = load_picture_file(path);
    if (!picture) return ui::show_toast({std::move(picture.error()), std::nullopt, true}, cx.app());
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) {
        return ui::show_toast({std::string(texts::current_texts<texts::Catalogue>().click_into_text_first)},
                              cx.app());
    }
    const layout::model::Id layer =
        canvas_edit::new_item_layer(editor, tab->history().current_state().layout);
    insert_object_at_caret(
        editor, window, cx,
        [&](layout::model::Document& document, std::optional<std::vector<layout::model::Id>>& selection) {
            selection = std::vector<layout::model::Id>{};
            const layout::model::Id asset =
                layout::model::intern_picture_asset(document, path.filename().string(), picture->bytes,
                                                    picture->width, picture->height, path.string());
            const double pw = std::max(picture->width, 1u);
            const double ph = std::max(picture->height, 1u);
            const double w = std::min(pw, 160.0);
            layout::model::Item item;
            item.id = layout::model::take_id(document);
            item.layer = layer;
            item.kind =
                layout::model::ImageFrame{asset, layout::model::ImageFit::FillProportionally, {0, 0}, 1.0};
            item.bounds = {0, 0, w, ph * w / pw};
            return std::optional<layout::model::Item>(std::move(item));
        });
}

void insert_object_at_caret(
    Editor& editor, gui::Window& window, EditorContext& cx,
    const std::function<std::optional<layout::model::Item>(
        layout::model::Document&, std::optional<std::vector<layout::model::Id>>& selection)>& make) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return;
    const TextCaret caret = *tab->caret;
    std::optional<layout::model::TextPos> after;
    const bool added = object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_object_in_text,
        [&](doc_format::DocumentState& state,
            std::optional<std::vector<layout::model::Id>>& selection) -> EditResult {
            layout::model::Document& document = state.layout;
            if (!layout::model::find_story(document, caret.story)) return {};
            std::optional<layout::model::Item> item = make(document, selection);
            if (!item) return {};
            layout::model::Story* story = layout::model::find_story_mut(document, caret.story);
            const auto [start, end] = std::minmax(caret.anchor, caret.head, [](const auto& a, const auto& b) {
                return std::pair(a.paragraph, a.offset) < std::pair(b.paragraph, b.offset);
            });
            const layout::model::TextPos at = layout::compose::delete_story_range(story->blocks, start, end);
            layout::model::Run run;
            run.special = layout::model::RunSpecial{layout::model::AnchoredObject{std::move(*item)}};
            after = text::insert_object_run(*story, at, std::move(run));
            return {};
        });
    if (after && editor.current() == tab) {
        tab->caret = TextCaret{caret.frame, caret.story, *after, *after};
        if (added) record_caret_edit(*tab, caret, *tab->caret);
    }
    cx.notify();
}

}  // namespace quirel_app::editor::commands

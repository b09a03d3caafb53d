#include "quirel_app/editor/commands/clipboard.hpp"

#include <algorithm>

#include "docimport/text_decoding.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/story_text.hpp"
#include "quirel_app/editor/canvas/committing_edits.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Id;

bool has_visible_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) {
        return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    });
}

void paste_as_frame(Editor& editor, gui::Window& window, EditorContext& cx, const std::string& text) {
    if (!has_visible_character(text)) return;
    const geometry::Point centre = view_center_on_page(editor, cx.app());
    const DocumentTab* tab = editor.current();
    const doc_format::DocumentState* view = view_document(editor);
    if (!tab || !view) return;
    const layout::model::PlacementTarget target = placement_target(*tab, view->layout);
    const Id layer = canvas_edit::new_item_layer(editor, view->layout);
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_paste,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            if (auto frame = paste_text_frame(state.layout, target, layer, text, centre))
                selection = std::vector{*frame};
            return {};
        });
}

}  // namespace

layout::model::PlacementTarget placement_target(const DocumentTab& tab,
                                                const layout::model::Document& document) {
    if (const auto& edited = tab.history().edited_template) {
        return layout::model::TemplateTarget{*edited, tab.current_page == 1
                                                          ? layout::model::TemplateSide::Left
                                                          : layout::model::TemplateSide::Right};
    }
    const std::size_t pages = document.pages.size();
    return layout::model::PageTarget{pages == 0 ? 0 : std::min(tab.current_page, pages - 1)};
}

std::string copied_text(const layout::model::CopiedItems& copied) {
    std::string text;
    for (std::size_t i = 0; i < copied.stories.size(); ++i) {
        if (i > 0) text += '\n';
        text += layout::model::story_text_lines(copied.stories[i].blocks);
    }
    return text;
}

geometry::Point view_center_on_page(Editor& editor, gui::App& app) {
    geometry::Point point;
    if (editor.canvas) {
        const canvas::Viewport& viewport = editor.canvas.read(app).viewport;
        point = canvas::screen_to_doc(viewport, viewport.view_width / 2, viewport.view_height / 2);
    }
    const layout::scene::PagePlacements* placements = nullptr;
    if (editor.transient) {
        placements = &editor.transient->layout.placements;
    } else if (DocumentTab* tab = editor.current()) {
        placements = &current_layout(*tab).placements;
    }
    if (!placements) return point;
    const std::uint64_t page = editor.current() ? editor.current()->current_page : 0;
    for (const auto& placement : *placements)
        if (placement.page_index == page) return {point.x - placement.x, point.y - placement.y};
    return point;
}

std::optional<Id> paste_text_frame(layout::model::Document& document,
                                   const layout::model::PlacementTarget& target, Id layer,
                                   std::string_view text, geometry::Point centre) {
    if (!has_visible_character(text)) return std::nullopt;
    const std::string clean = docimport::without_cr_lf(text);
    layout::model::BlockList blocks;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = clean.find('\n', start);
        const std::string_view piece =
            std::string_view(clean).substr(start, end == std::string::npos ? std::string::npos : end - start);
        blocks.emplace_back(layout::model::new_paragraph(std::string("body"), piece));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const layout::model::Rect frame{centre.x - 120, centre.y - 80, centre.x + 120, centre.y + 80};
    return layout::model::new_story_frame(document, target, frame, std::move(blocks), layer);
}

void copy_selection(Editor& editor, gui::Window& window, EditorContext& cx, bool cut) {
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* view = view_document(editor);
    if (!tab || !view) return;
    if (tab->caret) {
        const TextCaret caret = *tab->caret;
        const layout::model::Story* story = layout::model::find_story(view->layout, caret.story);
        if (!story) return;
        const auto [start, end] = std::minmax(caret.anchor, caret.head, [](const auto& a, const auto& b) {
            return std::pair(a.paragraph, a.offset) < std::pair(b.paragraph, b.offset);
        });
        std::string text = layout::compose::story_range_text(story->blocks, start, end);
        if (!text.empty()) cx.app().clipboard().write_text(std::move(text));
        if (cut && caret.anchor != caret.head)
            text::insert_text_at_caret(editor, "", window, cx, text::TypingStep::OwnStep);
        return;
    }
    // In a table only the cell's selected text is taken, never the frame around it.
    if (text::working_in_table(*tab)) {
        std::string text = text::cell_selected_text(editor);
        if (text.empty()) return;
        cx.app().clipboard().write_text(std::move(text));
        if (cut) text::paste_in_cell(editor, "", window, cx);  // a step of its own, as a cut in body text
        return;
    }
    const std::vector<Id> ids = selection_ids(editor);
    if (ids.empty()) return;
    editor.copied = layout::model::copy_items(view->layout, ids, tab->current_page);
    if (std::string text = copied_text(editor.copied); !text.empty())
        cx.app().clipboard().write_text(std::move(text));
    if (cut) canvas_edit::delete_items(editor, &texts::UndoTexts::undo_cut, window, cx, ids);
}

void paste_clipboard(Editor& editor, gui::Window& window, EditorContext& cx, bool in_place) {
    const std::optional<std::string> clipboard = cx.app().clipboard().read_text();
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* view = view_document(editor);
    if (!tab || !view) return;
    if (tab->caret) {
        if (clipboard) text::insert_text_at_caret(editor, *clipboard, window, cx);
        return;
    }
    if (text::working_in_table(*tab)) {
        if (clipboard && text::typing_in_cell(*tab)) text::paste_in_cell(editor, *clipboard, window, cx);
        return;
    }
    if (editor.copied.items.empty()) {
        if (clipboard) paste_as_frame(editor, window, cx, *clipboard);
        return;
    }
    if (clipboard) {
        const std::string own = copied_text(editor.copied);
        if (!own.empty() && own != *clipboard) {
            paste_as_frame(editor, window, cx, *clipboard);
            return;
        }
    }
    const layout::model::PlacementTarget target = placement_target(*tab, view->layout);
    const Id layer = canvas_edit::new_item_layer(editor, view->layout);
    const double d = !in_place && editor.copied.source_page && *editor.copied.source_page == tab->current_page
                         ? 12.0
                         : 0.0;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_paste,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            selection =
                layout::model::import_item_resources(state.layout, target, editor.copied, layer, d, d);
            return {};
        });
}

}  // namespace quirel_app::editor::commands

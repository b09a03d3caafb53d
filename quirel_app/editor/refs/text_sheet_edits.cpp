#include "quirel_app/editor/refs/text_sheet_edits.hpp"

#include <functional>

#include "doc/history.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/inline_insert.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::refs {
namespace {

namespace model = layout::model;

layout::model::Run object_run(model::RunSpecial special) {
    model::Run run;
    run.special = std::move(special);
    return run;
}

// A caret edit that changes the caret's story in place and sets the caret afterwards; no story, no step.
void story_edit_at_caret(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label,
                         const std::function<TextCaret(model::Story&, const TextCaret&)>& change) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return;
    const TextCaret caret = *tab->caret;
    doc::DocumentHistory& history = tab->history();
    doc_format::DocumentState copy = doc_format::clone_document_state(history.current_state());
    model::Story* story = model::find_story_mut(copy.layout, caret.story);
    if (!story) return;
    const TextCaret after = change(*story, caret);
    history.merge_time.reset();
    const bool changed = doc::commit_step(history, label, std::move(copy), history.selection, cx.app().now());
    tab->caret = after;
    if (changed) record_caret_edit(*tab, caret, after);
    after_caret_commit(editor, changed, window, cx);
}

}  // namespace

void insert_anchor_from_sheet(Editor& editor, const std::string& name, gui::Window& window,
                              EditorContext& cx) {
    text::insert_inline_at_caret(editor, object_run(model::Anchor{name}), window, cx);
}

void insert_index_entry(Editor& editor, const std::string& term, gui::Window& window, EditorContext& cx) {
    story_edit_at_caret(editor, window, cx, &texts::UndoTexts::undo_index_entry,
                        [&](model::Story& story, const TextCaret& caret) {
                            const model::TextPos place = text::ordered_range(caret).second;
                            const auto after =
                                text::insert_object_run(story, place, object_run(model::IndexTerm{term}));
                            if (!after) return caret;
                            return TextCaret{caret.frame, caret.story, *after, *after};
                        });
}

void apply_footnote_sheet(Editor& editor, std::optional<std::size_t> footnote, const std::string& text,
                          gui::Window& window, EditorContext& cx) {
    if (!footnote) {
        text::insert_inline_at_caret(editor, object_run(model::Footnote{text}), window, cx);
        return;
    }
    story_edit_at_caret(editor, window, cx, &texts::UndoTexts::undo_edit_footnote,
                        [&](model::Story& story, const TextCaret& caret) {
                            const std::size_t at = caret.head.paragraph;
                            auto* para = at < story.blocks.size()
                                             ? std::get_if<model::Para>(&story.blocks.make_mut(at))
                                             : nullptr;
                            if (para && *footnote < para->runs.size())
                                para->runs[*footnote].special = model::RunSpecial{model::Footnote{text}};
                            return caret;
                        });
}

void apply_tab_stops(Editor& editor, const std::vector<model::TabStop>& stops, gui::Window& window,
                     EditorContext& cx) {
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_tab_stops,
                             [&](model::Para& para) { para.props->tabs = stops; });
}

void insert_cross_reference(Editor& editor, model::CrossRef reference, gui::Window& window,
                            EditorContext& cx) {
    text::insert_inline_at_caret(editor, object_run(std::move(reference)), window, cx);
}

}  // namespace quirel_app::editor::refs

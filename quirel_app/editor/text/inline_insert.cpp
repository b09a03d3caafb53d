#include "quirel_app/editor/text/inline_insert.hpp"

#include <algorithm>

#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::text {

using layout::model::Para;
using layout::model::Story;

std::optional<TextPos> insert_object_run(Story& story, TextPos at, layout::model::Run run) {
    if (at.paragraph >= story.blocks.size()) return std::nullopt;
    Para* para = std::get_if<Para>(&story.blocks.make_mut(at.paragraph));
    if (!para) return std::nullopt;
    const std::size_t k = layout::model::split_run_at(*para, at.offset);
    // At a paragraph's start there is no run before it: the run after is not the object's to follow.
    if (k > 0) {
        const layout::model::Run& before = para->runs[k - 1];
        run.style = before.style;
        run.props = before.props;
        run.link = before.link;  // an object put into a linked word stays part of the link
    } else {
        run.style.reset();
        *run.props = layout::model::CharProps{};
        run.link.reset();
    }
    run.text.clear();
    para->runs.insert(para->runs.begin() + static_cast<std::ptrdiff_t>(k), std::move(run));
    return TextPos{at.paragraph, at.offset + layout::model::kObjectReplacement.size()};
}

void type_paragraph_break(Editor& editor, layout::model::ParaStart start, gui::Window& window,
                          EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return;
    const auto& styles = tab->history().current_state().layout.styles.sheet.paragraph_styles;
    caret_edit(editor, window, cx, &texts::UndoTexts::undo_typing, CaretCommit::NewStep,
               [&](Story& story, TextPos at) {
                   const auto split =
                       layout::model::split_paragraph(styles, story.blocks, at.paragraph, at.offset);
                   if (!split) return at;
                   if (Para* next = std::get_if<Para>(&story.blocks.make_mut(split->paragraph)))
                       next->start = start;
                   return *split;
               });
}

void insert_inline_at_caret(Editor& editor, layout::model::Run run, gui::Window& window, EditorContext& cx) {
    caret_edit(
        editor, window, cx, &texts::UndoTexts::undo_typing, CaretCommit::NewStep,
        [&](Story& story, TextPos at) { return insert_object_run(story, at, std::move(run)).value_or(at); });
}

void insert_text_variable(Editor& editor, const std::string& name, layout::model::TextVariable definition,
                          gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return;
    const TextCaret caret = *tab->caret;
    std::optional<TextPos> after;
    const bool added = object_edit(
        editor, window, cx, &texts::UndoTexts::undo_typing, [&](doc_format::DocumentState& state) {
            auto& variables = state.layout.variables;
            if (std::none_of(variables.begin(), variables.end(),
                             [&](const auto& v) { return v.name == name; })) {
                definition.name = name;
                variables.push_back(std::move(definition));
            }
            Story* story = layout::model::find_story_mut(state.layout, caret.story);
            if (!story) return EditResult{};
            const auto [from, to] = ordered_range(caret);
            const TextPos at = layout::compose::delete_story_range(story->blocks, from, to);
            layout::model::Run reference;
            reference.special = layout::model::RunSpecial{layout::model::VariableRef{name}};
            after = insert_object_run(*story, at, std::move(reference));
            return EditResult{};
        });
    tab = editor.current();
    if (!after || !tab) return;
    tab->caret = TextCaret{caret.frame, caret.story, *after, *after};
    if (added) record_caret_edit(*tab, caret, *tab->caret);
}

}  // namespace quirel_app::editor::text

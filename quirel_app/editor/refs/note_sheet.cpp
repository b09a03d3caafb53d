#include "quirel_app/editor/refs/note_sheet.hpp"

#include "gui/div.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "texts/catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::footnotes {

gui::AnyElement NoteSheet::render(gui::Window& window, gui::Context<NoteSheet>& cx) {
    return draw ? draw(*this, window, cx) : gui::div().into_element();
}

gui_kit::TextInput NoteSheet::text_field() const {
    return gui_kit::TextInput("footnote-text", text_input).growing(3, 10);
}

std::optional<FoundFootnote> footnote_before(const layout::model::Story& story, layout::model::TextPos at) {
    if (at.paragraph >= story.blocks.size()) return std::nullopt;
    const auto* para = std::get_if<layout::model::Para>(&story.blocks[at.paragraph]);
    if (!para) return std::nullopt;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < para->runs.size(); ++i) {
        const layout::model::Run& run = para->runs[i];
        offset += run.length();
        if (offset > at.offset) break;
        if (offset != at.offset || !run.special) continue;
        if (const auto* note = std::get_if<layout::model::Footnote>(&*run.special))
            return FoundFootnote{i, note->text};
    }
    return std::nullopt;
}

void open_note_window(Editor& editor, bool edit, gui::Window& window, EditorContext& cx) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) {
        ui::show_toast({std::string(text.click_into_text_first)}, cx.app());
        return;
    }
    std::optional<FoundFootnote> found;
    if (const layout::model::Story* story =
            layout::model::find_story(tab->history().current_state().layout, tab->caret->story))
        found = footnote_before(*story, tab->caret->head);
    if (edit && !found) {
        ui::show_toast({std::string(text.toast_no_footnote_before_caret)}, cx.app());
        return;
    }
    NoteSheet sheet;
    std::string start;
    if (edit) {
        sheet.footnote = found->run;
        start = found->text;
    }
    gui::App& app = cx.app();
    sheet.text_input = app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
        gui_kit::InputState input(app, true);
        input.set_text(start);
        return input;
    });
    const gui::FocusHandle focus = sheet.text_input.read(app).focus;
    sheet.editor = cx.weak_entity();
    auto entity = app.new_entity<NoteSheet>([&](gui::Context<NoteSheet>&) { return std::move(sheet); });
    editor.services->open_sheet_dialog(gui::AnyView(entity), sheet_width, window, app);
    // After the dialog took the focus as it opened: the note's text is where the typing goes.
    window.focus(focus);
}

}  // namespace quirel_app::editor::footnotes

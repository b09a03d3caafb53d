#include "quirel_app/editor/handlers/insert_handlers.hpp"

#include <string>

#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/text/inline_insert.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/text/typing.hpp"

// The commands that type a character, a break, a marker or a variable at the caret, and change case.

namespace quirel_app::editor {

namespace model = layout::model;

namespace {

void insert_special(Editor& editor, model::RunSpecial special, gui::Window& window, EditorContext& cx) {
    model::Run run;
    run.special = std::move(special);
    text::insert_inline_at_caret(editor, std::move(run), window, cx);
}

void insert_variable(Editor& editor, std::string name, model::TextVariableKind kind, gui::Window& window,
                     EditorContext& cx) {
    model::TextVariable definition{name, std::move(kind)};
    text::insert_text_variable(editor, name, std::move(definition), window, cx);
}

}  // namespace

namespace text {

std::string_view date_format_for(texts::Language language) {
    switch (language) {
        case texts::Language::German:
        case texts::Language::Slovak:
        case texts::Language::Romanian:
            return "dd.MM.yyyy";
        case texts::Language::Hungarian:
            return "yyyy.MM.dd.";
        case texts::Language::English:
        case texts::Language::French:
        case texts::Language::Spanish:
            break;
    }
    return "dd/MM/yyyy";
}

}  // namespace text

#define FOLVANE_TYPED_CHARACTER(type, handler, character)                                       \
    void handler(Editor& editor, const quirel::type&, gui::Window& window, EditorContext& cx) { \
        text::insert_text_at_caret(editor, character, window, cx);                              \
    }
FOLVANE_TYPED_CHARACTER(InsertNbsp, on_insert_nbsp, "\u00A0")
FOLVANE_TYPED_CHARACTER(InsertBullet, on_insert_bullet, "\u2022")
FOLVANE_TYPED_CHARACTER(InsertEmDash, on_insert_em_dash, "\u2014")
FOLVANE_TYPED_CHARACTER(InsertEnDash, on_insert_en_dash, "\u2013")
FOLVANE_TYPED_CHARACTER(InsertEllipsis, on_insert_ellipsis, "\u2026")
FOLVANE_TYPED_CHARACTER(InsertNbHyphen, on_insert_nb_hyphen, "\u2011")
FOLVANE_TYPED_CHARACTER(InsertCopyright, on_insert_copyright, "\u00A9")
FOLVANE_TYPED_CHARACTER(InsertRegistered, on_insert_registered, "\u00AE")
FOLVANE_TYPED_CHARACTER(InsertTrademark, on_insert_trademark, "\u2122")
FOLVANE_TYPED_CHARACTER(InsertLineBreak, on_insert_line_break, "\u2028")
FOLVANE_TYPED_CHARACTER(InsertThinSpace, on_insert_thin_space, "\u2009")
FOLVANE_TYPED_CHARACTER(InsertFixedSpace, on_insert_fixed_space, "\u2002")
FOLVANE_TYPED_CHARACTER(InsertEighthSpace, on_insert_eighth_space, "\u200A")
FOLVANE_TYPED_CHARACTER(InsertSoftHyphen, on_insert_soft_hyphen, "\u00AD")
#undef FOLVANE_TYPED_CHARACTER

void on_insert_column_break(Editor& editor, const quirel::InsertColumnBreak&, gui::Window& window,
                            EditorContext& cx) {
    text::type_paragraph_break(editor, model::ParaStart::NextColumn, window, cx);
}
void on_insert_frame_break(Editor& editor, const quirel::InsertFrameBreak&, gui::Window& window,
                           EditorContext& cx) {
    text::type_paragraph_break(editor, model::ParaStart::NextFrame, window, cx);
}
void on_insert_page_break(Editor& editor, const quirel::InsertPageBreak&, gui::Window& window,
                          EditorContext& cx) {
    text::type_paragraph_break(editor, model::ParaStart::NextPage, window, cx);
}

void on_insert_page_number(Editor& editor, const quirel::InsertPageNumber&, gui::Window& window,
                           EditorContext& cx) {
    insert_special(editor, model::PageNumber{model::PageNumberKind::Current}, window, cx);
}
void on_insert_next_page_number(Editor& editor, const quirel::InsertNextPageNumber&, gui::Window& window,
                                EditorContext& cx) {
    insert_special(editor, model::PageNumber{model::PageNumberKind::Next}, window, cx);
}
void on_insert_prev_page_number(Editor& editor, const quirel::InsertPrevPageNumber&, gui::Window& window,
                                EditorContext& cx) {
    insert_special(editor, model::PageNumber{model::PageNumberKind::Previous}, window, cx);
}
void on_insert_page_count(Editor& editor, const quirel::InsertPageCount&, gui::Window& window,
                          EditorContext& cx) {
    insert_special(editor, model::PageNumber{model::PageNumberKind::Count}, window, cx);
}
void on_insert_section_marker(Editor& editor, const quirel::InsertSectionMarker&, gui::Window& window,
                              EditorContext& cx) {
    insert_special(editor, model::SectionMarker{}, window, cx);
}

void on_insert_title_variable(Editor& editor, const quirel::InsertTitleVariable&, gui::Window& window,
                              EditorContext& cx) {
    insert_variable(editor, "title", model::TitleVariable{}, window, cx);
}
void on_insert_author_variable(Editor& editor, const quirel::InsertAuthorVariable&, gui::Window& window,
                               EditorContext& cx) {
    insert_variable(editor, "author", model::AuthorVariable{}, window, cx);
}
void on_insert_file_name_variable(Editor& editor, const quirel::InsertFileNameVariable&, gui::Window& window,
                                  EditorContext& cx) {
    insert_variable(editor, "file-name", model::FileNameVariable{}, window, cx);
}
void on_insert_date_variable(Editor& editor, const quirel::InsertDateVariable&, gui::Window& window,
                             EditorContext& cx) {
    const std::string format(text::date_format_for(texts::current_language()));
    insert_variable(editor, "date", model::DateVariable{format}, window, cx);
}
void on_insert_running_header(Editor& editor, const quirel::InsertRunningHeader&, gui::Window& window,
                              EditorContext& cx) {
    insert_variable(editor, "running-heading", model::RunningHeader{"h1"}, window, cx);
}

void on_change_case(Editor& editor, const quirel::ChangeCase&, gui::Window& window, EditorContext& cx) {
    text::change_case(editor, text::CaseKind::Capitals, window, cx);
}
void on_case_lower(Editor& editor, const quirel::CaseLower&, gui::Window& window, EditorContext& cx) {
    text::change_case(editor, text::CaseKind::Lower, window, cx);
}
void on_case_title(Editor& editor, const quirel::CaseTitle&, gui::Window& window, EditorContext& cx) {
    text::change_case(editor, text::CaseKind::Title, window, cx);
}
void on_case_sentence(Editor& editor, const quirel::CaseSentence&, gui::Window& window, EditorContext& cx) {
    text::change_case(editor, text::CaseKind::Sentence, window, cx);
}

}  // namespace quirel_app::editor

#include "quirel_app/editor/lists/style_list.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_set>

#include "base/utf8.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/story_text.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/lists/list_listener.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/text/align_choice.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "text_engine/lower_case.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"

namespace quirel_app::editor::lists {

namespace model = layout::model;

namespace {

bool letter_or_digit(char32_t c) {
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const auto kind = u_charType(static_cast<UChar32>(c));
    return kind == U_DECIMAL_DIGIT_NUMBER || kind == U_LETTER_NUMBER || kind == U_OTHER_NUMBER;
}

bool style_id_taken(const model::StyleSheet& sheet, std::string_view id) {
    return std::ranges::any_of(sheet.paragraph_styles, [&](const auto& s) { return s.id == id; }) ||
           std::ranges::any_of(sheet.character_styles, [&](const auto& s) { return s.id == id; });
}

model::Para* paragraph_at(model::Document& document, model::Id story_id, std::size_t paragraph) {
    const model::Story* story = model::find_story(document, story_id);
    if (!story || paragraph >= story->blocks.size() ||
        !std::holds_alternative<model::Para>(story->blocks[paragraph]))
        return nullptr;
    return &std::get<model::Para>(model::find_story_mut(document, story_id)->blocks.make_mut(paragraph));
}

model::CharProps first_run_props(const model::Para& para) {
    return para.runs.empty() ? model::CharProps{} : *para.runs.front().props;
}

std::unordered_set<std::string> used_paragraph_styles(const model::Document& document) {
    std::unordered_set<std::string> used;
    const auto note = [&](const model::Para& para) {
        if (para.style) used.insert(*para.style);
    };
    for (const auto& story : document.stories) {
        for (const model::Block& block : story->blocks) {
            if (const auto* para = std::get_if<model::Para>(&block)) {
                note(*para);
                continue;
            }
            for (const model::Cell& cell : std::get<model::Table>(block).cells)
                for (const model::Para& para : cell.paragraphs) note(para);
        }
    }
    return used;
}

}  // namespace

std::string new_style_id(std::string_view name, const model::StyleSheet& sheet) {
    const std::string lower = text_engine::lower_case(name);
    std::string id;
    bool only_dashes = true;
    for (const char32_t c : base::utf8::CodePoints(lower)) {
        if (letter_or_digit(c)) {
            base::utf8::append(id, c);
            only_dashes = false;
        } else {
            id.push_back('-');
        }
    }
    if (only_dashes) id = "style";
    if (!style_id_taken(sheet, id)) return id;
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = id + "-" + std::to_string(n);
        if (!style_id_taken(sheet, candidate)) return candidate;
    }
}

void style_from_paragraph(model::Document& document, model::Id story, std::size_t paragraph,
                          const std::string& name) {
    const model::Para* para = paragraph_at(document, story, paragraph);
    if (!para) return;
    const model::Para source = *para;  // the style is made from the paragraph before it changes
    model::ParagraphStyle style;
    style.id = new_style_id(name, document.styles.sheet);
    style.name = name;
    style.based_on = source.style;
    style.props.paragraph = source.props;
    style.props.character = first_run_props(source);
    const std::string id = style.id;
    document.styles.sheet.paragraph_styles.push_back(std::move(style));
    model::apply_style_range(document.stories, story, paragraph, paragraph + 1, id, true);
}

void redefine_paragraph_style(model::Document& document, model::Id story, std::size_t paragraph) {
    const model::Para* para = paragraph_at(document, story, paragraph);
    if (!para || !para->style) return;
    auto& styles = document.styles.sheet.paragraph_styles;
    const auto found = std::ranges::find(styles, *para->style, &model::ParagraphStyle::id);
    if (found == styles.end()) return;
    const std::string id = *para->style;
    model::ParagraphStyle& style = styles.make_mut(static_cast<std::size_t>(found - styles.begin()));
    style.props.paragraph = model::merge_para_props(style.props.paragraph, para->props);
    style.props.character = model::merge_char_props(style.props.character, first_run_props(*para));
    model::apply_style_range(document.stories, story, paragraph, paragraph + 1, id, true);
}

void delete_unused_paragraph_styles(model::Document& document) {
    model::UnusedParagraphStyles walk(document.styles.sheet.paragraph_styles, used_paragraph_styles(document),
                                      document.styles);
    std::vector<std::string> unused;
    while (auto id = model::next_unused_paragraph_style(walk)) unused.push_back(std::move(*id));
    for (const std::string& id : unused) model::delete_paragraph_style(document, id);
}

sheets::SaveParaStyle para_style_sheet_seed(const model::Document& document,
                                            const model::ParagraphStyle& style) {
    const model::ParaFormat format = model::resolve_para_format(document.styles.sheet, style.id, {});
    const model::ResolvedParagraph sample =
        model::resolve_style(document.styles, model::new_paragraph(style.id, ""));
    const model::ParaStyle& para = format.paragraph;
    const float size = format.character.size;
    sheets::SaveParaStyle seed;
    seed.id = style.id;
    seed.name = style_display_name(style.id, style.name);
    seed.based_on = style.based_on;
    seed.next = style.next;
    seed.family = format.character.font.family;
    seed.size = size;
    seed.leading =
        para.leading.kind == model::LeadingKind::Auto ? para.leading.value * size : para.leading.value;
    seed.space_before = para.space_before;
    seed.space_after = para.space_after;
    seed.indent_left = para.indent_left;
    seed.indent_first = para.indent_first;
    seed.bold = format.character.font.weight >= 600;
    seed.italic = format.character.font.italic;
    seed.alignment = text::align_choice(para.align);
    seed.contents = sample.has_toc_level;
    seed.contents_level = std::min<std::uint8_t>(sample.toc_level, 3);
    return seed;
}

void on_pstyle_row(const std::string& style, const gui::ClickEvent& click, Editor& editor,
                   gui::Window& window, EditorContext& cx) {
    text::apply_text_style(editor, style, option_click(click), window, cx);
}

void on_pstyle_edit(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state || !editor.services || !editor.services->open_para_style_window) return;
    const auto& styles = state->layout.styles.sheet.paragraph_styles;
    const auto found = std::ranges::find(styles, style, &model::ParagraphStyle::id);
    if (found == styles.end()) return;
    editor.services->open_para_style_window(editor, para_style_sheet_seed(state->layout, *found), window, cx);
}

void on_cstyle_row(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx) {
    text::apply_char_style(editor, style, window, cx);
}

void on_cstyle_none(Editor& editor, gui::Window& window, EditorContext& cx) {
    text::apply_char_style(editor, std::nullopt, window, cx);
}

void on_cstyle_edit(const std::string& style, Editor& editor, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_char_style_window)
        editor.services->open_char_style_window(editor, style, window, cx);
}

void on_cstyle_new(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_char_style_window)
        editor.services->open_char_style_window(editor, std::nullopt, window, cx);
}

void on_style_from(Editor& editor, gui::Window& window, EditorContext& cx) {
    const auto at = text::text_attrs_at_caret(editor);
    if (!at) return;
    const std::size_t count = current_step_document(editor)->layout.styles.sheet.paragraph_styles.size();
    const std::string name = texts::fill_placeholders(
        texts::current_texts<texts::Catalogue>().lists_new_style_name, {{"n", std::to_string(count + 1)}});
    document_step(editor, window, cx, &texts::UndoTexts::undo_text_style,
                  [&](model::Document& d) { style_from_paragraph(d, at->story, at->paragraph, name); });
}

void on_style_redefine(Editor& editor, gui::Window& window, EditorContext& cx) {
    const auto at = text::text_attrs_at_caret(editor);
    if (!at) return;
    document_step(editor, window, cx, &texts::UndoTexts::undo_text_style,
                  [&](model::Document& d) { redefine_paragraph_style(d, at->story, at->paragraph); });
}

void on_style_unused(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    document_step(editor, window, cx, &texts::UndoTexts::undo_text_style, delete_unused_paragraph_styles);
}

}  // namespace quirel_app::editor::lists

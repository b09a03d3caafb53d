#include "quirel_app/editor/sheets/style_edits.hpp"

#include <algorithm>
#include <span>

#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

template <typename T>
std::optional<T> set_when(bool on, T value) {
    return on ? std::optional<T>(std::move(value)) : std::nullopt;
}

void set_shown_settings(model::CharProps& props, const CharStyleSettings& settings) {
    props.font = set_when(settings.family || settings.bold || settings.italic,
                          model::FontRequest{.family = settings.family.value_or(settings.base_family),
                                             .weight = static_cast<std::uint16_t>(settings.bold ? 700 : 400),
                                             .italic = settings.italic,
                                             .width = 100});
    props.size = set_when(settings.size > 0, std::clamp(settings.size, 1.0f, 1296.0f));
    props.paint = settings.paint;
    // An explicit off would hide the paragraph's own underline: off is left unset.
    props.underline = set_when(settings.underline, true);
    props.strikethrough = set_when(settings.strikethrough, true);
    props.caps = set_when(settings.capitals, model::Caps::AllCaps);
}

void clear_char_style(std::span<model::Para> paragraphs, const std::string& id) {
    for (model::Para& para : paragraphs)
        for (model::Run& run : para.runs)
            if (run.style == id) run.style.reset();
}

bool uses_char_style(const model::Story& story, const std::string& id) {
    auto in = [&](std::span<const model::Para> paragraphs) {
        return std::ranges::any_of(paragraphs, [&](const model::Para& para) {
            return std::ranges::any_of(para.runs, [&](const model::Run& run) { return run.style == id; });
        });
    };
    return std::ranges::any_of(story.blocks, [&](const model::Block& block) {
        if (const auto* para = std::get_if<model::Para>(&block)) return in(std::span(para, 1));
        return std::ranges::any_of(std::get<model::Table>(block).cells,
                                   [&](const model::Cell& cell) { return in(cell.paragraphs); });
    });
}

void style_edit(Editor& editor, gui::Window& window, EditorContext& cx,
                const std::function<void(model::Document&)>& change) {
    object_edit(editor, window, cx, &texts::UndoTexts::undo_text_style,
                [&](doc_format::DocumentState& state) {
                    change(state.layout);
                    return EditResult{};
                });
}

}  // namespace

void save_char_style(model::Document& document, const SaveCharStyle& request) {
    auto& styles = document.styles.sheet.character_styles;
    const std::string name = request.name && !request.name->empty() ? *request.name : request.id;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].id != request.id) continue;
        model::CharacterStyle& style = styles.make_mut(i);
        style.name = name;
        set_shown_settings(style.props, request.settings);
        return;
    }
    model::CharacterStyle style;
    style.id = request.id;
    style.name = name;
    set_shown_settings(style.props, request.settings);
    styles.push_back(std::move(style));
}

void delete_char_style(model::Document& document, const std::string& id) {
    auto& styles = document.styles.sheet.character_styles;
    if (std::none_of(styles.begin(), styles.end(),
                     [&](const model::CharacterStyle& s) { return s.id == id; }))
        return;
    styles.erase_if([&](const model::CharacterStyle& s) { return s.id == id; });
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (styles[i].based_on == id) styles.make_mut(i).based_on.reset();
    for (std::size_t s = 0; s < document.stories.size(); ++s) {
        if (!uses_char_style(*document.stories[s], id)) continue;
        for (model::Block& block : document.stories.make_mut(s).make_mut().blocks.make_mut_all()) {
            if (auto* para = std::get_if<model::Para>(&block)) {
                clear_char_style(std::span(para, 1), id);
                continue;
            }
            for (model::Cell& cell : std::get<model::Table>(block).cells)
                clear_char_style(cell.paragraphs, id);
        }
    }
}

void save_para_style(model::Document& document, const SaveParaStyle& request) {
    auto& styles = document.styles.sheet.paragraph_styles;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].id != request.id) continue;
        model::ParagraphStyle& style = styles.make_mut(i);
        if (!request.name.empty()) style.name = first_chars(request.name, 200);
        style.based_on = request.based_on;
        style.next = request.next;
        model::ParaProps& para = style.props.paragraph;
        para.indent_left = request.indent_left;
        para.indent_first = request.indent_first;
        para.space_before = request.space_before;
        para.space_after = request.space_after;
        para.leading = model::Leading::fixed(request.leading);
        para.align = text::align_of(request.alignment);
        model::CharProps& character = style.props.character;
        character.size = request.size;
        character.font = model::FontRequest{.family = request.family,
                                            .weight = static_cast<std::uint16_t>(request.bold ? 700 : 400),
                                            .italic = request.italic,
                                            .width = 100};
        break;
    }
    if (request.contents) model::mark_named_entry(document, request.id, request.contents_level);
}

void apply_save_char_style(Editor& editor, const SaveCharStyle& request, gui::Window& window,
                           EditorContext& cx) {
    style_edit(editor, window, cx, [&](model::Document& d) { save_char_style(d, request); });
}

void apply_delete_char_style(Editor& editor, const std::string& id, gui::Window& window, EditorContext& cx) {
    style_edit(editor, window, cx, [&](model::Document& d) { delete_char_style(d, id); });
}

void apply_save_para_style(Editor& editor, const SaveParaStyle& request, gui::Window& window,
                           EditorContext& cx) {
    style_edit(editor, window, cx, [&](model::Document& d) { save_para_style(d, request); });
}

void apply_delete_para_style(Editor& editor, const std::string& id, gui::Window& window, EditorContext& cx) {
    style_edit(editor, window, cx, [&](model::Document& d) { model::delete_paragraph_style(d, id); });
}

}  // namespace quirel_app::editor::sheets

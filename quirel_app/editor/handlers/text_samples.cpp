#include <string>
#include <vector>

#include "layout/compose/story_text_model.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/glyph_sheet.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/word_check.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

constexpr text_engine::FontCharRange glyph_ranges[] = {
    {0x0020, 0x007E}, {0x00A0, 0x017F}, {0x0180, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x04FF},
    {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x214F}, {0x2150, 0x218F}, {0x2190, 0x21FF},
    {0x2200, 0x22FF}, {0x2300, 0x23FF}, {0x2460, 0x24FF}, {0x2500, 0x257F}, {0x25A0, 0x25FF},
    {0x2600, 0x26FF}, {0x2700, 0x27BF}, {0xFB00, 0xFB06},
};

// The caret's effective character format; the default request when the caret's paragraph is missing.
model::TextFormat caret_format(const model::Document& document, const TextCaret& caret) {
    model::TextFormat format;
    format.font = model::FontRequest{"", 400, false, 100};
    const model::Story* story = model::find_story(document, caret.story);
    if (!story || caret.head.paragraph >= story->blocks.size()) return format;
    const auto* para = std::get_if<model::Para>(&story->blocks[caret.head.paragraph]);
    if (!para) return format;
    const layout::compose::CharFormat run = layout::compose::run_format_at(story->blocks, caret.head);
    const model::TextFormat base = model::resolve_style(document.styles, *para).format.character;
    return model::resolve_char_format(document.styles.sheet.character_styles, base, run.style, run.props);
}

}  // namespace

namespace glyphs {

FontCharacters font_characters(text_engine::FontCollection& fonts, const model::TextFormat& format) {
    text_engine::FontHandle face = text_engine::find_font(fonts, format);
    if (!face) return {format.font.family, {}};
    FontCharacters out{face->family_name, {}};
    for (text_engine::FontCharRange range : glyph_ranges)
        while (out.characters.size() < most_glyphs)
            if (const auto c = text_engine::next_font_char(face, range))
                out.characters.push_back(*c);
            else
                break;
    text_engine::release_font(face);
    return out;
}

}  // namespace glyphs

void on_special_characters(Editor& editor, const quirel::SpecialCharacters&, gui::Window& window,
                           EditorContext& cx) {
    if (!document_open(editor) || !editor.current()->caret) {
        show_refusal(std::string(texts::current_texts<texts::Catalogue>().textcmd_glyphs_need_caret),
                     cx.app());
        return;
    }
    DocumentTab& tab = *editor.current();
    const model::TextFormat format = caret_format(tab.history().current_state().layout, *tab.caret);
    glyphs::FontCharacters found;
    if (tab.text_context.layout)
        found = glyphs::font_characters(tab.text_context.layout->fonts, format);
    else
        found.font_name = format.font.family;
    glyphs::GlyphSheet sheet;
    sheet.font_name = std::move(found.font_name);
    sheet.characters = std::move(found.characters);
    sheet.editor = cx.weak_entity();
    open_sheet(editor, std::move(sheet), glyphs::glyph_sheet_width, window, cx);
}

void on_placeholder(Editor& editor, const quirel::Placeholder&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    DocumentTab& tab = *editor.current();
    const std::vector<model::Id> stories =
        tab.caret ? std::vector<model::Id>{tab.caret->story}
                  : text::stories_of_items(tab.history().current_state().layout, tab.history().selection);
    if (stories.empty()) return;
    const texts::Catalogue& text = texts::current_texts<texts::Catalogue>();
    model::BlockList sample;
    for (int copy = 0; copy < 4; ++copy) {
        sample.push_back(model::new_paragraph("body", text.sample_lake_text_1));
        sample.push_back(model::new_paragraph("body", text.sample_lake_text_2));
    }
    if (tab.caret) {
        tab.caret.reset();
        cx.notify();
    }
    object_edit(editor, window, cx, &texts::UndoTexts::textcmd_undo_sample_text,
                [&](doc_format::DocumentState& state) {
                    for (const model::Id id : stories)
                        if (model::Story* story = model::find_story_mut(state.layout, id))
                            story->blocks = sample;
                    return EditResult{};
                });
}

}  // namespace quirel_app::editor

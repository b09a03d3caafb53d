#include "quirel_app/editor/sheets/auto_styles_sheet.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/paragraphs.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::auto_styles {

gui::AnyElement AutoStylesSheet::render(gui::Window& window, gui::Context<AutoStylesSheet>& cx) {
    return draw ? draw(*this, window, cx) : gui::div().into_element();
}

gui_kit::TextInput AutoStylesSheet::rules_field() const {
    return gui_kit::TextInput("auto-styles-rules", rules_input).growing(3, 10);
}

std::string rule_lines(const std::vector<layout::model::GrepRule>& rules,
                       const std::vector<std::pair<std::string, std::string>>& character_styles) {
    std::string out;
    for (const layout::model::GrepRule& rule : rules) {
        if (!out.empty()) out += '\n';
        auto named =
            std::ranges::find_if(character_styles, [&](const auto& s) { return s.first == rule.style; });
        out += rule.pattern;
        out += " => ";
        out += named == character_styles.end() ? rule.style : named->second;
    }
    return out;
}

void open_auto_styles(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const layout::model::Document& document = tab->history().current_state().layout;
    const auto& paragraph_styles = document.styles.sheet.paragraph_styles;
    const std::optional<std::string> id = attrs ? attrs->paragraph_style : std::nullopt;
    const auto style = id ? std::find_if(paragraph_styles.begin(), paragraph_styles.end(),
                                         [&](const layout::model::ParagraphStyle& s) { return s.id == *id; })
                          : paragraph_styles.end();
    const auto& text = texts::current_texts<texts::ParagraphsTexts>();
    if (style == paragraph_styles.end()) {
        ui::show_toast({std::string(text.toast_no_paragraph_style)}, cx.app());
        return;
    }
    AutoStylesSheet sheet;
    sheet.style = style->id;
    sheet.style_name = style_display_name(style->id, style->name);
    for (const layout::model::CharacterStyle& c : document.styles.sheet.character_styles)
        sheet.character_styles.emplace_back(c.id, style_display_name(c.id, c.name));
    const auto& extras_list = document.styles.paragraph_extras;
    const auto extras = std::find_if(extras_list.begin(), extras_list.end(),
                                     [&](const layout::model::ParaExtras& x) { return x.id == style->id; });
    std::string lines;
    if (extras != extras_list.end()) {
        if (extras->nested) {
            sheet.nested_style = extras->nested->style;
            sheet.nested_count = extras->nested->count;
            sheet.nested_until = extras->nested->until;
        }
        lines = rule_lines(extras->grep, sheet.character_styles);
    }
    gui::App& app = cx.app();
    sheet.rules_input = app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
        gui_kit::InputState input(app, true);
        input.placeholder = std::string(text.auto_styles_rules_placeholder);
        input.set_text(lines);
        return input;
    });
    sheet.editor = cx.weak_entity();
    auto entity =
        app.new_entity<AutoStylesSheet>([&](gui::Context<AutoStylesSheet>&) { return std::move(sheet); });
    editor.services->open_sheet_dialog(gui::AnyView(entity), sheet_width, window, app);
}

}  // namespace quirel_app::editor::auto_styles

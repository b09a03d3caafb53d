#pragma once

#include <optional>
#include <string>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/inspector/style_uses.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::inspector {

// What the Styles tab shows: the styles, the paragraphs of each, the styles at the caret and of the
// selection. Equal values show the same tab.
struct StylesShown {
    bool advanced = false;
    texts::Language language = texts::Language::English;
    layout::model::StyleSheet sheet;
    layout::model::StyleList<layout::model::ObjectStyle> object_styles;
    StyleUses uses;
    bool in_text = false;                        // the caret is in text
    std::optional<std::string> paragraph_style;  // at the caret
    bool selection = false;
    std::optional<std::string> object_style;  // of the first selected object
    friend bool operator==(const StylesShown&, const StylesShown&) = default;
};

// With a current tab, while the Styles tab is open.
std::optional<StylesShown> styles_shown(const Editor& editor, gui::Window& window, gui::App& app);

// The paragraphs of each style in the document, counted again only where an edit changed them: the
// count is the window's, asked for at every frame the tab is shown.
StyleUses document_style_uses(const layout::model::Document& document, gui::Window& window);

// The object style of the first selected object, found on the pages and then on the templates.
std::optional<std::string> first_selected_object_style(const layout::model::Document& document,
                                                       const doc::Selection& selection);

}  // namespace quirel_app::editor::inspector

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui_kit/menu.hpp"
#include "quirel_app/editor/design/editor_closures.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"

// The Design tab's paragraph section.
namespace quirel_app::editor::design {

// "para-before", "para-after", "para-left", "para-first", "para-right": -2000..2000 pt.
NumChange para_field_changed(gui::WeakEntity<Editor> editor, ParagraphLength setting);
Toggle para_list_toggled(gui::WeakEntity<Editor> editor);
Toggle para_hyphenate_toggled(gui::WeakEntity<Editor> editor);
Toggle para_grid_toggled(gui::WeakEntity<Editor> editor);
Toggle para_keep_toggled(gui::WeakEntity<Editor> editor);
Select para_tabs_clicked(gui::WeakEntity<Editor> editor);
Select para_extras_clicked(gui::WeakEntity<Editor> editor);

struct ParaLanguage {
    std::string_view code;
    std::string_view name;  // shown as it stands, in every interface language
};
inline constexpr std::array<ParaLanguage, 11> kParaLanguages{{{"en", "English"},
                                                              {"de", "Deutsch"},
                                                              {"fr", "Français"},
                                                              {"es", "Español"},
                                                              {"it", "Italiano"},
                                                              {"nl", "Nederlands"},
                                                              {"hu", "Magyar"},
                                                              {"sk", "Slovenčina"},
                                                              {"cs", "Čeština"},
                                                              {"pl", "Polski"},
                                                              {"ro", "Română"}}};

// The runs take the language; none follows the document's. A bare caret changes its paragraph.
Select para_language_chosen(gui::WeakEntity<Editor> editor, std::optional<std::string> code);
// "Document language", then the eleven languages.
std::vector<gui_kit::MenuItem> para_language_menu(const gui::WeakEntity<Editor>& editor);

}  // namespace quirel_app::editor::design

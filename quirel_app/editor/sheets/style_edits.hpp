#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/text/align_choice.hpp"

namespace quirel_app::editor::sheets {

// What the character style sheet shows; what is off or empty here is left unset in the style.
struct CharStyleSettings {
    std::optional<std::string> family{};   // none: the paragraph's
    std::string base_family{};             // the family a bold or italic style without one asks for
    float size = 0;                        // 0 unset, else kept within 1 to 1296
    std::optional<std::uint32_t> paint{};  // 0 the default text colour, n the swatch with id n - 1
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool capitals = false;
};

struct SaveCharStyle {
    std::string id;
    std::optional<std::string> name;
    CharStyleSettings settings;
};

struct SaveParaStyle {
    std::string id;
    std::string name;
    std::optional<std::string> based_on;
    std::optional<std::string> next;
    float size = 12.0f;
    float leading = 14.4f;
    float space_before = 0.0f;
    float space_after = 0.0f;
    float indent_left = 0.0f;
    float indent_first = 0.0f;
    std::string family;
    bool bold = false;
    bool italic = false;
    text::AlignChoice alignment = text::AlignChoice::Left;
    bool contents = false;
    std::uint8_t contents_level = 1;
};

// The bodies, on a document. Saving over an existing character style changes only what the sheet shows
// and keeps its base.
void save_char_style(layout::model::Document& document, const SaveCharStyle& request);
// Runs in every story and table cell lose the style; styles based on it are based on nothing.
void delete_char_style(layout::model::Document& document, const std::string& id);
void save_para_style(layout::model::Document& document, const SaveParaStyle& request);

// Each commits "Style".
void apply_save_char_style(Editor& editor, const SaveCharStyle& request, gui::Window& window,
                           EditorContext& cx);
void apply_delete_char_style(Editor& editor, const std::string& id, gui::Window& window, EditorContext& cx);
void apply_save_para_style(Editor& editor, const SaveParaStyle& request, gui::Window& window,
                           EditorContext& cx);
void apply_delete_para_style(Editor& editor, const std::string& id, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets

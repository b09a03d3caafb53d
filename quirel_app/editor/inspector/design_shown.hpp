#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "doc_format/document_state.hpp"
#include "layout/model/color.hpp"
#include "layout/model/item.hpp"
#include "layout/model/styles.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::inspector {

// What the inspector shows while text is in hand: its tabs, the text's attributes, the frame being
// edited, the swatches and what the frame's settings are read in. Equal values show the same panel.
struct TextInspectorShown {
    std::uint8_t tab = 0;
    bool advanced = false;
    texts::Language language = texts::Language::English;
    text::TextAttrs attrs;
    std::optional<layout::model::Id> overset_story;  // the story in hand, when it does not fit
    std::vector<layout::model::Item> selected;
    layout::model::SwatchBook swatches;
    layout::model::StyleList<layout::model::ObjectStyle> object_styles;
    doc_format::Units units = doc_format::Units::Millimetres;
    friend bool operator==(const TextInspectorShown& a, const TextInspectorShown& b);
};

// Only the Design tab with a caret in text outside a table cell and nothing or one text frame
// selected: the other tabs and groups read more of the document, and are built
// at every frame.
std::optional<TextInspectorShown> text_inspector_shown(const Editor& editor, gui::App& app);

}  // namespace quirel_app::editor::inspector

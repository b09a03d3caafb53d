#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/color.hpp"
#include "gui/window.hpp"
#include "layout/model/styles.hpp"
#include "quirel_app/editor/bars/context_bar.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/tool.hpp"
#include "texts/language.hpp"

// What each bar shows, read from the editor as values: a bar is built again only when its value
// changed (gui::cached), so each holds everything its bar reads.
namespace quirel_app::editor::bars {

struct StatusShown {
    bool document = false;
    bool editing_template = false;
    double zoom = 1.0;
    std::size_t page = 0;
    std::size_t pages = 0;
    std::string page_of;
    std::string size;
    std::size_t selected = 0;
    std::optional<std::uint64_t> words_counted_at;  // the edit whose word count shows, when one does
    std::size_t findings = 0;
    texts::Language language = texts::Language::English;
    friend bool operator==(const StatusShown&, const StatusShown&) = default;
};
StatusShown status_shown(Editor& editor, gui::App& app);

struct RailShown {
    bool advanced = false;
    bool ellipse_frame = false;
    ShapeTool last_shape = ShapeTool::Rectangle;
    std::string selected;
    std::optional<gui::Rgba> fill;
    std::optional<gui::Rgba> outline;
    texts::Language language = texts::Language::English;
    friend bool operator==(const RailShown&, const RailShown&) = default;
};
RailShown rail_shown(const Editor& editor, gui::App& app);

// The text controls' values: the paragraph style and the styles its menu offers, the font and its
// menu's families, size, toggles and alignment.
struct TextControlsShown {
    std::string style_label;
    layout::model::StyleList<layout::model::ParagraphStyle> styles;
    std::shared_ptr<const std::vector<std::string>> families;
    std::string family;
    float size = 12.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint8_t alignment = 0;
    friend bool operator==(const TextControlsShown&, const TextControlsShown&) = default;
};

struct ContextShown {
    ContextControls controls = ContextControls::None;
    std::optional<TextControlsShown> text;
    Tool tool;
    std::uint16_t polygon_sides = 0;
    bool polygon_star = false;
    std::optional<std::string> hint;  // while hints are on
    texts::Language language = texts::Language::English;
    friend bool operator==(const ContextShown&, const ContextShown&) = default;
};
// None for the geometry fields, which read the selected item's every setting: that bar is built at
// every frame.
std::optional<ContextShown> context_shown(Editor& editor, gui::App& app);

}  // namespace quirel_app::editor::bars

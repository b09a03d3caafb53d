#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doc_format/document_state.hpp"
#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "layout/model/styles.hpp"
#include "layout/samples/blank_document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::sheets {

struct PageNumbering {
    std::uint64_t start = 0;  // page index
    std::string prefix;
    std::string marker;
    layout::model::NumberStyle style = layout::model::NumberStyle::Arabic;
    double first_number = 1.0;  // as typed
};

// Rounded, halves away from zero, and bounded to 1..100000.
std::uint32_t first_page_number(double typed);
// One section a start page, sorted by it.
void put_section(layout::model::Document& document, const PageNumbering& request);

struct TemplateSettings {
    layout::model::Id id = 0;
    std::string name;
    std::string letter;
    std::optional<layout::model::Id> based_on;
};

// A based-on choice that would make a loop is left out; the rest still applies.
void set_template_settings(layout::model::Document& document, const TemplateSettings& request);

// The document setup sheet in its mode 1: the page setup, the unit and the page count.
void set_document_setup(doc_format::DocumentState& state,
                        const layout::samples::NewDocumentSettings& settings, doc_format::Units unit);

// A paragraph style's automatic styles: the rules and the nested style, the style added when missing.
void set_style_patterns(layout::model::Document& document, const std::string& style,
                        std::vector<layout::model::GrepRule> rules,
                        std::optional<layout::model::NestedStyle> nested);

// Each commits its own label.
void apply_page_numbering(Editor& editor, const PageNumbering& request, gui::Window& window,
                          EditorContext& cx);
void apply_file_info(Editor& editor, const std::string& title, const std::string& author,
                     const std::string& language, gui::Window& window, EditorContext& cx);
void apply_template_settings(Editor& editor, const TemplateSettings& request, gui::Window& window,
                             EditorContext& cx);
// Mode 0 opens a new blank document; mode 1 changes the current one.
void apply_document_setup(Editor& editor, const layout::samples::NewDocumentSettings& settings,
                          doc_format::Units unit, std::uint8_t mode, gui::Window& window, EditorContext& cx);
void set_baseline_grid(Editor& editor, double start, double increment, gui::Window& window,
                       EditorContext& cx);
// Then tells about the sheet's lines that formed no rule.
void set_auto_styles(Editor& editor, const std::string& style, std::vector<layout::model::GrepRule> rules,
                     std::optional<layout::model::NestedStyle> nested, std::size_t left_out,
                     gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets

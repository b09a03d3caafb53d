#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "gui/element.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/print_finding.hpp"

namespace quirel_app::editor::bars {

// The title and hint of a finding, its page by its label and its values rounded.
struct FindingTexts {
    std::string title;
    std::string hint;
};
FindingTexts finding_texts(const print_check::Finding& finding, const layout::model::Document& document);

// The rows of the print-check page: the findings, the running row number, the document for the page labels.
struct PrintCheckRows {
    print_check::Findings findings;
    std::size_t next = 0;
    const layout::model::Document* document = nullptr;
};

// The next finding's row ("finding" and its number), none after the last.
std::optional<gui::AnyElement> print_check_rows(PrintCheckRows& state, EditorContext& cx);

// A row's click: the finding's page, then its item alone selected.
void go_to_finding(Editor& editor, std::optional<std::uint64_t> page, std::optional<std::uint64_t> item,
                   gui::Window& window, EditorContext& cx);
// "Add pages": the story's frames selected, then continued into new pages.
void fix_overset_story(Editor& editor, layout::model::Id story, gui::Window& window, EditorContext& cx);
// "Stretch into the bleed": an untransformed item's edges within 0.5 pt of the page edge go to the bleed's
// edge; one "Resize" step.
void stretch_into_bleed(Editor& editor, std::optional<std::uint64_t> item, std::optional<std::uint64_t> page,
                        gui::Window& window, EditorContext& cx);

// The bounds an untransformed item takes on the page, edges near the page edge moved into the bleed.
geometry::Rect bounds_into_bleed(const layout::model::Document& document, std::size_t page,
                                 geometry::Rect bounds);

}  // namespace quirel_app::editor::bars

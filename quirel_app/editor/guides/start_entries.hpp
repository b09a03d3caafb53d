#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "doc_format/document_state.hpp"
#include "quirel_app/editor/continuation.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "shell/active_guide.hpp"

namespace texts {
struct Catalogue;
}

// What the start screen's rows do in the front editor: samples, templates, presets, the new-document
// sheet.
namespace quirel_app::editor {

// A new-document preset row: sizes in points, the margin on all four sides.
struct DocumentPreset {
    std::string_view key;
    std::string_view texts::Catalogue::*name;
    double width = 0;
    double height = 0;
    std::uint64_t page_count = 1;
    double margin = 0;
    double bleed = 0;
    std::uint16_t columns = 1;
    bool facing = false;
    bool primary_text_frame = false;
    doc_format::Units size_unit = doc_format::Units::Millimetres;  // of the size text shown
};

// The new-document sheet's eight page presets; the start screen shows the first six.
std::span<const DocumentPreset> document_presets();
std::span<const DocumentPreset> start_screen_presets();

// The sample's title in the interface language ("Make a flyer"); it also names the tab.
std::string sample_title(std::size_t index);

// The checklist of a sample: change the text, add a picture (not for the cards), pick a colour, export.
shell::GuideRecord sample_checklist(std::size_t index);

// Opens the sample as a tab marked with its index and shows its checklist, unless guides are off.
void open_sample_with_guide(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx);

// Opens the sample as a plain new document, with no checklist.
void open_template_document(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx);

// A blank document of the preset, shown in the preferred unit.
void new_document_from_preset(Editor& editor, const DocumentPreset& preset, doc_format::Units unit,
                              gui::Window& window, EditorContext& cx);

void show_new_document_sheet(Editor& editor, gui::Window& window, EditorContext& cx);

// Runs `body` on the active editor in its window once the caller's update has ended; nothing when
// there is no active editor or its window is gone.
void defer_to_active_editor(gui::App& app, EditorContinuation body);

}  // namespace quirel_app::editor

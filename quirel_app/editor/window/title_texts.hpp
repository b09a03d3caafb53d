#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quirel_app/editor/document_tab.hpp"
#include "shell/ai/session.hpp"
#include "shell/ai/shown_text.hpp"

// What the title bar says about the document and about AI Connect, read from their state alone.
namespace quirel_app::editor::window {

// "Saved" or "Not saved yet" at the saved step, else "Edited", or "Edited, a copy is kept" once the
// autosave has kept the unsaved changes.
std::string document_status(const DocumentTab& tab);

// Whether the tab shows its unsaved mark: never saved, or moved off the saved step.
bool tab_marked_unsaved(const DocumentTab& tab);

struct HistoryButton {
    std::string tooltip;
    bool enabled = false;
    friend bool operator==(const HistoryButton&, const HistoryButton&) = default;
};
// "Undo {step}" naming the current step, "Undo" at the first; "Redo {step}" naming the next, "Redo"
// at the last.
HistoryButton undo_button(const doc::DocumentHistory& history);
HistoryButton redo_button(const doc::DocumentHistory& history);

// The names of the connected assistants, each once, in the session's order.
std::vector<std::string> assistant_names(const shell::ai::Session& session);

struct ChipLook {
    std::string text;
    std::string_view dot;  // the theme key of the status dot
    friend bool operator==(const ChipLook&, const ChipLook&) = default;
};
// The chip's text names the first assistant as everywhere else, cut to fit `width`.
inline constexpr float ai_chip_text_width = 200;
ChipLook ai_chip_look(const shell::ai::Session& session, const shell::ai::TextWidth& width_of,
                      float width = ai_chip_text_width);

}  // namespace quirel_app::editor::window

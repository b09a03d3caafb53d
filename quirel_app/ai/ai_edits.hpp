#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/find_change.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/ai/tool_args.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/ai/pending_call.hpp"

// The assistant's changes, run once in the editor after the user allowed them; each answers its call.
namespace quirel_app::ai {

struct PlaceTextEdit {
    std::string text;
    std::string style;
    layout::model::Id story = 0;  // the story of the frame the assistant named
    bool append = false;
};

struct StyleEdit {
    std::string style;
    layout::model::Id story = 0;
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // included
};

struct InsertPagesEdit {
    std::optional<std::size_t> after;  // none: at the start
    std::uint64_t count = 1;
    std::optional<layout::model::Id> page_template;
};

struct DeletePagesEdit {
    std::vector<std::size_t> pages;
};

struct TemplateEdit {
    std::optional<layout::model::Id> page_template;  // none: no template
    std::vector<std::size_t> pages;
};

struct ReplaceEdit {
    std::string find;
    std::string replace;
    layout::model::FindOptions options;
};

struct ExportEdit {
    ExportPreset preset = ExportPreset::home;
    gui::WindowId window = 0;
};

using EditArgs = std::variant<PlaceTextEdit, StyleEdit, InsertPagesEdit, DeletePagesEdit, TemplateEdit,
                              ReplaceEdit, ExportEdit>;

// Checked arguments, the serial of the tab in view when they were checked, and the call to answer.
struct EditRequest {
    EditArgs args;
    std::optional<std::uint32_t> serial;
    shell::ai::PendingCall call;
};

inline constexpr std::string_view document_changed_message =
    "The document named in the question is no longer the one in view; nothing was changed.";

// The paragraphs of the text, one a line (CR LF counts as one line feed), each in the style.
layout::model::BlockList paragraphs_of_text(std::string_view text, const std::string& style);

// Runs the request against the current tab as one undo step "{step} (AI)" and answers its call.
void run_edit_request(EditRequest request, editor::Editor& editor, gui::Window& window,
                      editor::EditorContext& cx);

// The request as a change the session runs: deferred into the editor, whose absence drops the call.
shell::ai::Change edit_change(EditArgs args, std::optional<std::uint32_t> serial,
                              gui::WeakEntity<editor::Editor> editor);

}  // namespace quirel_app::ai

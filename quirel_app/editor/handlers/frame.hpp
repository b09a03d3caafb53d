#pragma once

#include <string>

#include "doc/edit_step.hpp"
#include "gui/app.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/undo_label.hpp"

namespace quirel_app::editor {

// A current tab that indexes the tab list.
bool document_open(const Editor& editor);

// A command's refusal: the text, already filled, as a toast that goes by itself.
void show_refusal(std::string text, gui::App& app);

}  // namespace quirel_app::editor

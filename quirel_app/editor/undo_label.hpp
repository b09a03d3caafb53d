#pragma once

#include <string>

#include "doc/edit_step.hpp"

namespace quirel_app::editor {

// An undo label in the language current now, kept with the step as that text.
std::string undo_label(doc::UndoText text);

}  // namespace quirel_app::editor

#pragma once

#include <vector>

#include "gui/key_bindings.hpp"

namespace quirel_app::editor {

// The editor's 84 built-in bindings in QuirelEditor, QuirelCanvas and QuirelText, in the order
// they are bound; made once at start-up.
std::vector<gui::KeyBinding> default_key_bindings();

}  // namespace quirel_app::editor

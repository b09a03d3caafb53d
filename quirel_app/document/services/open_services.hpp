#pragma once

#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::document {

// Fills the editor's two opening slots: the dispatcher and the refusal's sentence.
void install_open_services(editor::EditorServices& services);

}  // namespace quirel_app::document

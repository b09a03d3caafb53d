#pragma once

#include <cstdint>

#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor::tasks {

// Finishes a tab's layout a slice at a time on a short timer, so events are served between slices.
void start_layout_slices(Editor& editor, std::uint32_t serial, gui::Window& window, EditorContext& cx);

void install_layout_slices(EditorServices& services);

}  // namespace quirel_app::editor::tasks

#pragma once

#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "shell/ai/session.hpp"
#include "shell/ai/shown_text.hpp"

namespace shell::settings {

// "Connected: …" with each client's name once, as the approval dialog names it and each cut to
// fit `name_width` as `width_of` measures it; "Waiting for an assistant", the failed start or "Off".
inline constexpr float ai_status_name_width = 200;
std::string ai_connect_status(const ai::Session& session, const ai::TextWidth& width_of,
                              float name_width = ai_status_name_width);

// The session, assistants and other-assistants cards; nothing without a session.
std::vector<gui::AnyElement> render_ai_connect_page(gui::App& app);

}  // namespace shell::settings

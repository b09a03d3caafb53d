#pragma once

#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "shell/ai/session.hpp"

namespace shell::settings {

// "Connected: …" with each client's name once, "Waiting for an assistant", the failed start or
// "Off".
std::string ai_connect_status(const ai::Session& session);

// The session, assistants and other-assistants cards; nothing without a session.
std::vector<gui::AnyElement> render_ai_connect_page(gui::App& app);

}  // namespace shell::settings

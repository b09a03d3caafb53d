#pragma once

#include <vector>

#include "shell/app_content.hpp"

// The learn panel's twelve guides: a paragraph, numbered steps and a tip each, most with a "Show me"
// demonstration carried in the article's extra.
namespace quirel_app::editor {

using shell::GuideBlockKind;

// The twelve guides in their order, built afresh in the current language.
std::vector<shell::Article> help_topics();

// The article's "Show me", called with the window and the application; none when it has none.
shell::WindowAction show_me_action(const shell::Article& article);

}  // namespace quirel_app::editor

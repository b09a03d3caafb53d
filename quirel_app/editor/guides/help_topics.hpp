#pragma once

#include <vector>

#include "shell/app_content.hpp"

// The learn panel's twelve guides: a paragraph, numbered steps and a tip each, most with a "Show me"
// demonstration carried in the article's extra.
namespace quirel_app::editor {

// The kinds of an article's blocks, in the learn panel's order.
enum class GuideBlockKind : int {
    Paragraph = 0,
    Steps = shell::ArticleBlock::list_kind,
    Note = 2,
    Heading = 3
};

// The twelve guides in their order, built afresh in the current language.
std::vector<shell::Article> help_topics();

// The article's "Show me", called with the window and the application; none when it has none.
shell::WindowAction show_me_action(const shell::Article& article);

}  // namespace quirel_app::editor

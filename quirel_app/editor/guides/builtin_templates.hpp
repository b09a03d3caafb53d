#pragma once

#include <vector>

#include "shell/app_content.hpp"

// The start screen's seven built-in templates, each opening a new document of its kind.
namespace quirel_app::editor {

// "template-flyer" to "template-booklet", built afresh in the current language.
std::vector<shell::StartCard> builtin_templates();

}  // namespace quirel_app::editor

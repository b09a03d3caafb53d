#pragma once

#include <cstddef>
#include <string>

#include "layout/model/document.hpp"

namespace quirel_app::editor {

// The prefix of a new template: the first letter A to Z that no template has as its whole prefix, else
// "T" and the number of templates + 1.
std::string next_template_prefix(const layout::model::Document& document);

}  // namespace quirel_app::editor

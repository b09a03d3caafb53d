#pragma once

#include <span>
#include <vector>

#include "gui/key_bindings.hpp"

namespace quirel_app::editor {

// The keys of the editor's bindings that change the document's text (Bold, Insert Table...) bound
// again in the kit's text inputs to their Ignore: typed in a panel's field, they would act on the text
// behind it. The input's own undo and clipboard keys are the kit's bindings.
std::vector<gui::KeyBinding> field_key_bindings(std::span<const gui::KeyBinding> editor_bindings);

}  // namespace quirel_app::editor

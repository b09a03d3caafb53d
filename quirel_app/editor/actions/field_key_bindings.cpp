#include "quirel_app/editor/actions/field_key_bindings.hpp"

#include <memory>
#include <string>
#include <typeindex>

#include "gui_kit/actions.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"

namespace quirel_app::editor {
namespace {

bool changes_text(const gui::BoxedAction& action) {
    static const std::type_index kinds[] = {
        typeid(quirel::PasteInPlace), typeid(quirel::Bold),        typeid(quirel::Italic),
        typeid(quirel::Underline),    typeid(quirel::InsertTable), typeid(quirel::InsertPageNumber),
    };
    for (const auto& kind : kinds)
        if (action.type() == kind) return true;
    return false;
}

}  // namespace

std::vector<gui::KeyBinding> field_key_bindings(std::span<const gui::KeyBinding> editor_bindings) {
    const auto in_input =
        std::make_shared<const gui::KeyContextPredicate>(std::string(gui_kit::text_input_context));
    std::vector<gui::KeyBinding> bindings;
    for (const auto& binding : editor_bindings) {
        if (!changes_text(binding.action)) continue;
        bindings.push_back(
            {binding.keystrokes, gui::BoxedAction::of(gui_kit::Ignore{}), in_input, std::nullopt});
    }
    return bindings;
}

}  // namespace quirel_app::editor

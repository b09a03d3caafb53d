#include "quirel_app/editor/actions/key_binding_builders.hpp"

#include <memory>
#include <utility>

#include "base/fatal.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"

namespace quirel_app::editor {

gui::KeyBinding bind_built_in(std::string_view keystrokes, gui::BoxedAction action,
                              std::optional<std::string_view> context) {
    std::shared_ptr<const gui::KeyContextPredicate> predicate;
    if (context) {
        auto parsed = gui::parse_key_context(*context);
        if (!parsed) base::fatal("a built-in key context parses");
        predicate = std::make_shared<const gui::KeyContextPredicate>(std::move(*parsed));
    }
    auto binding = gui::bind_key(keystrokes, std::move(action), std::move(predicate));
    if (!binding) base::fatal("a built-in keystroke parses");
    return std::move(*binding);
}

gui::KeyBinding bind_cancel_tool(std::optional<std::string_view> context) {
    return bind_built_in("escape", gui::BoxedAction::of(quirel::CancelTool{}), context);
}

gui::KeyBinding bind_redo() {
    return bind_built_in("cmd-shift-z", gui::BoxedAction::of(quirel::Redo{}), "QuirelEditor");
}

gui::KeyBinding bind_delete(std::string_view keystrokes) {
    return bind_built_in(keystrokes, gui::BoxedAction::of(quirel::Delete{}), "QuirelCanvas");
}

gui::KeyBinding bind_zoom_in(std::string_view keystrokes) {
    return bind_built_in(keystrokes, gui::BoxedAction::of(quirel::ZoomIn{}), "QuirelEditor");
}

}  // namespace quirel_app::editor

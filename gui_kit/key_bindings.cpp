#include "gui_kit/key_bindings.hpp"

#include <memory>

#include "base/fatal.hpp"
#include "gui_kit/actions.hpp"

namespace gui_kit {

namespace {

struct Entry {
    std::string_view keys;
    gui::BoxedAction action;
    std::string_view context;
};

std::vector<Entry> entries() {
    using gui::BoxedAction;
    const auto in_text = text_input_context;
    const auto in_menu = menu_context;
    return {
        {"escape", BoxedAction::of(Cancel{}), dialog_context},
        {"escape", BoxedAction::of(Cancel{}), popover_context},
        {"escape", BoxedAction::of(Cancel{}), in_menu},
        {"shift-f10", BoxedAction::of(ShowContextMenu{}), {}},

        {"left", BoxedAction::of(MoveLeft{}), in_text},
        {"right", BoxedAction::of(MoveRight{}), in_text},
        {"up", BoxedAction::of(MoveUp{}), in_text},
        {"down", BoxedAction::of(MoveDown{}), in_text},
        {"ctrl-left", BoxedAction::of(MoveWordLeft{}), in_text},
        {"ctrl-right", BoxedAction::of(MoveWordRight{}), in_text},
        {"home", BoxedAction::of(MoveHome{}), in_text},
        {"end", BoxedAction::of(MoveEnd{}), in_text},
        {"shift-left", BoxedAction::of(SelectLeft{}), in_text},
        {"shift-right", BoxedAction::of(SelectRight{}), in_text},
        {"ctrl-shift-left", BoxedAction::of(SelectWordLeft{}), in_text},
        {"ctrl-shift-right", BoxedAction::of(SelectWordRight{}), in_text},
        {"shift-home", BoxedAction::of(SelectHome{}), in_text},
        {"shift-end", BoxedAction::of(SelectEnd{}), in_text},
        {"ctrl-home", BoxedAction::of(MoveToStart{}), in_text},
        {"ctrl-end", BoxedAction::of(MoveToEnd{}), in_text},
        {"ctrl-shift-home", BoxedAction::of(SelectToStart{}), in_text},
        {"ctrl-shift-end", BoxedAction::of(SelectToEnd{}), in_text},
        {"ctrl-a", BoxedAction::of(SelectAll{}), in_text},
        {"ctrl-shift-a", BoxedAction::of(SelectNone{}), in_text},
        {"backspace", BoxedAction::of(Backspace{}), in_text},
        {"shift-backspace", BoxedAction::of(Backspace{}), in_text},
        {"delete", BoxedAction::of(Delete{}), in_text},
        {"ctrl-backspace", BoxedAction::of(BackspaceWord{}), in_text},
        {"ctrl-delete", BoxedAction::of(DeleteWord{}), in_text},
        {"ctrl-c", BoxedAction::of(Copy{}), in_text},
        {"ctrl-insert", BoxedAction::of(Copy{}), in_text},
        {"ctrl-x", BoxedAction::of(Cut{}), in_text},
        {"shift-delete", BoxedAction::of(Cut{}), in_text},
        {"ctrl-v", BoxedAction::of(Paste{}), in_text},
        {"shift-insert", BoxedAction::of(Paste{}), in_text},
        {"ctrl-z", BoxedAction::of(Undo{}), in_text},
        {"ctrl-shift-z", BoxedAction::of(Redo{}), in_text},
        {"enter", BoxedAction::of(Enter{}), in_text},
        {"shift-enter", BoxedAction::of(Newline{}), in_text},

        {"enter", BoxedAction::of(OpenMenu{}), menu_trigger_context},
        {"space", BoxedAction::of(OpenMenu{}), menu_trigger_context},
        {"down", BoxedAction::of(OpenMenu{}), menu_trigger_context},
        {"up", BoxedAction::of(SelectPrevious{}), in_menu},
        {"down", BoxedAction::of(SelectNext{}), in_menu},
        {"enter", BoxedAction::of(Confirm{}), in_menu},
        {"space", BoxedAction::of(Confirm{}), in_menu},
        {"right", BoxedAction::of(OpenSubmenu{}), in_menu},
        {"left", BoxedAction::of(CloseSubmenu{}), in_menu},
    };
}

}  // namespace

std::vector<gui::KeyBinding> kit_key_bindings() {
    std::vector<gui::KeyBinding> bindings;
    for (auto& entry : entries()) {
        // No context: anywhere in the window.
        auto context = entry.context.empty()
                           ? nullptr
                           : std::make_shared<const gui::KeyContextPredicate>(std::string(entry.context));
        auto binding = gui::bind_key(entry.keys, entry.action, std::move(context));
        if (!binding) base::fatal("the kit's key bindings parse: " + binding.error().to_string());
        bindings.push_back(std::move(*binding));
    }
    return bindings;
}

void bind_kit_keys(gui::App& app) {
    gui::bind_keys(app, kit_key_bindings());
}

std::optional<std::string> key_label_for(const gui::Keymap& keymap, const gui::BoxedAction& action) {
    for (const auto& binding : keymap.bindings()) {
        if (binding.action == action) return gui::binding_label(binding);
    }
    return std::nullopt;
}

}  // namespace gui_kit

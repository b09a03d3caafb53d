#pragma once

#include <string_view>

namespace gui_kit {

// Key contexts the kit's elements declare; they sit deeper on the focus path than any view around
// them, so their bindings win over the views'.
inline constexpr std::string_view text_input_context = "TextInput";
inline constexpr std::string_view menu_context = "Menu";
inline constexpr std::string_view dialog_context = "Dialog";
inline constexpr std::string_view popover_context = "Popover";
inline constexpr std::string_view menu_trigger_context = "MenuTrigger";

#define FOLVANE_KIT_ACTION(type, name)                              \
    struct type {                                                   \
        static constexpr std::string_view action_name = name;       \
        friend bool operator==(const type&, const type&) = default; \
    }

// Escape in a dialog or popover.
FOLVANE_KIT_ACTION(Cancel, "gui_kit::Cancel");
// Enter in a dialog that nothing inside took: its default button's.
FOLVANE_KIT_ACTION(PressDefault, "gui_kit::PressDefault");

// Shift+F10 or the menu key: the context menu of the focused element, from the keyboard.
FOLVANE_KIT_ACTION(ShowContextMenu, "gui_kit::ShowContextMenu");
// Asks the context-menu areas around the focus to open; the innermost takes it.
FOLVANE_KIT_ACTION(OpenContextMenu, "gui_kit::OpenContextMenu");

// Text editing.
FOLVANE_KIT_ACTION(MoveLeft, "input::MoveLeft");
FOLVANE_KIT_ACTION(MoveRight, "input::MoveRight");
FOLVANE_KIT_ACTION(MoveUp, "input::MoveUp");
FOLVANE_KIT_ACTION(MoveDown, "input::MoveDown");
FOLVANE_KIT_ACTION(MoveWordLeft, "input::MoveWordLeft");
FOLVANE_KIT_ACTION(MoveWordRight, "input::MoveWordRight");
FOLVANE_KIT_ACTION(MoveHome, "input::MoveHome");
FOLVANE_KIT_ACTION(MoveEnd, "input::MoveEnd");
FOLVANE_KIT_ACTION(SelectLeft, "input::SelectLeft");
FOLVANE_KIT_ACTION(SelectRight, "input::SelectRight");
FOLVANE_KIT_ACTION(SelectWordLeft, "input::SelectWordLeft");
FOLVANE_KIT_ACTION(SelectWordRight, "input::SelectWordRight");
FOLVANE_KIT_ACTION(SelectHome, "input::SelectHome");
FOLVANE_KIT_ACTION(SelectEnd, "input::SelectEnd");
// The start and the end of the whole text, which in a multi-line input are past its other lines.
FOLVANE_KIT_ACTION(MoveToStart, "input::MoveToStart");
FOLVANE_KIT_ACTION(MoveToEnd, "input::MoveToEnd");
FOLVANE_KIT_ACTION(SelectToStart, "input::SelectToStart");
FOLVANE_KIT_ACTION(SelectToEnd, "input::SelectToEnd");
FOLVANE_KIT_ACTION(SelectAll, "input::SelectAll");
FOLVANE_KIT_ACTION(SelectNone, "input::SelectNone");
FOLVANE_KIT_ACTION(Backspace, "input::Backspace");
FOLVANE_KIT_ACTION(Delete, "input::Delete");
FOLVANE_KIT_ACTION(BackspaceWord, "input::BackspaceWord");
FOLVANE_KIT_ACTION(DeleteWord, "input::DeleteWord");
FOLVANE_KIT_ACTION(Copy, "input::Copy");
FOLVANE_KIT_ACTION(Cut, "input::Cut");
FOLVANE_KIT_ACTION(Paste, "input::Paste");
FOLVANE_KIT_ACTION(Enter, "input::Enter");
FOLVANE_KIT_ACTION(Newline, "input::Newline");
FOLVANE_KIT_ACTION(Undo, "input::Undo");
FOLVANE_KIT_ACTION(Redo, "input::Redo");
// Takes back the input's own typing, as the views around ask when Escape leaves a field.
FOLVANE_KIT_ACTION(Revert, "input::Revert");
// Applies the input's typing as its Enter does, but without Enter's event or a dialog's default button:
// the views around ask it before a command of theirs acts on what the field would change.
FOLVANE_KIT_ACTION(Apply, "input::Apply");
// Bound in the input's context to a key of a command around it that must not reach past a focused
// input (it would change what lies behind the field): the input takes the key and does nothing.
FOLVANE_KIT_ACTION(Ignore, "input::Ignore");

// Menu navigation.
FOLVANE_KIT_ACTION(OpenMenu, "menu::OpenMenu");
FOLVANE_KIT_ACTION(SelectPrevious, "menu::SelectPrevious");
FOLVANE_KIT_ACTION(SelectNext, "menu::SelectNext");
FOLVANE_KIT_ACTION(Confirm, "menu::Confirm");
FOLVANE_KIT_ACTION(OpenSubmenu, "menu::OpenSubmenu");
FOLVANE_KIT_ACTION(CloseSubmenu, "menu::CloseSubmenu");

#undef FOLVANE_KIT_ACTION

}  // namespace gui_kit

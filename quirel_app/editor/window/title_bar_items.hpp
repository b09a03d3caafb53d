#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/window/title_texts.hpp"
#include "texts/language.hpp"
#include "ui/components/overflow.hpp"

namespace quirel_app::editor::window {

inline constexpr float help_panel_width = 380;

// The title bar's items before the name: start screen, the document's name and state, undo and redo,
// and the page-template banner; none without a current tab.
std::vector<gui::AnyElement> title_leading(const Editor& editor, gui::Window& window, gui::App& app);

// Whether the menus, shown one button each, would leave the document's name and state, undo and redo
// too little room: the title bar's leading half of a window `viewport_width` wide holds the strip and
// them. The strip then folds into its one menu button.
bool fold_menu_strip(float viewport_width, float strip_width);

// The items at the end: the AI Connect chip while it is on, the mode switch, command search, help and,
// with a current tab, export.
std::vector<ui::components::overflow::OverflowItem> title_trailing(const Editor& editor, gui::Window& window,
                                                                   EditorContext& cx);

// Everything the title bar shows besides the look, the menus and the application's globals: the bar is
// kept from frame to frame while it compares equal.
struct TitleShown {
    bool document = false;
    std::string name, status;
    HistoryButton undo, redo;
    std::optional<std::string> template_name;  // of the page template being edited
    std::optional<ChipLook> chip;              // while AI Connect is on
    bool compact_menus = false, help = false, advanced = false, fullscreen = false;
    gui::Size viewport;
    texts::Language language{};
    friend bool operator==(const TitleShown&, const TitleShown&) = default;
};
TitleShown title_shown(const Editor& editor, gui::Window& window, gui::App& app);

// The window's title bar: the menus, the leading and the trailing items.
gui::AnyElement title_bar(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::window

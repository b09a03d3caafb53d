#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "quirel_app/editor/chrome/drag_chip.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "shell/shared_text.hpp"

namespace quirel_app::editor {

namespace listeners {

// A page of the pages strip being dragged: its zero-based index.
struct PageChipDrag {
    std::uint64_t page = 0;
};

// A page-template row being dragged.
struct TemplateChipDrag {
    shell::SharedText name;
    std::uint64_t id = 0;
};

template <typename Drag>
using DragView = std::function<gui::AnyElement(const Drag&, gui::Window&, gui::App&)>;

// The drag views for `Div::on_drag`: "Move page" for a page, the template's own name for a
// template. The chip is made when the drag starts and released with the drag.
DragView<PageChipDrag> page_chip_drag();
DragView<TemplateChipDrag> template_chip_drag();

// A page chip dropped on the page `target`: `(editor, source page, target page, window, cx)`.
using PageDropHandler =
    std::function<void(Editor&, std::uint64_t, std::uint64_t, gui::Window&, EditorContext&)>;
// A template dropped on the page `target`: `(editor, template id, target page, window, cx)`.
using TemplateDropHandler = PageDropHandler;

gui::Div::Handler<PageChipDrag> page_chip_drop_listener(gui::WeakEntity<Editor> editor, std::uint64_t target,
                                                        PageDropHandler handler);
gui::Div::Handler<TemplateChipDrag> template_chip_drop_listener(gui::WeakEntity<Editor> editor,
                                                                std::uint64_t target,
                                                                TemplateDropHandler handler);

}  // namespace listeners

}  // namespace quirel_app::editor

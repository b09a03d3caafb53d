#pragma once

#include "gui/app.hpp"
#include "gui/div.hpp"

namespace quirel_app::editor {

// The drawing of a sheet record, filled once by the sheet's view; until then the sheet draws nothing.
template <typename T>
struct SheetDraw {
    using Render = gui::AnyElement (*)(T&, gui::Window&, gui::Context<T>&);
    static inline Render draw = nullptr;
};

template <typename T>
gui::AnyElement draw_sheet(T& sheet, gui::Window& window, gui::Context<T>& cx) {
    return SheetDraw<T>::draw ? SheetDraw<T>::draw(sheet, window, cx) : gui::div().into_element();
}

}  // namespace quirel_app::editor

#include "quirel_app/editor/widgets/glyph_cell.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "gui/div.hpp"

namespace quirel_app::editor::widgets {

gui::AnyElement glyph_cell(char32_t character, gui::Rgba hover, GlyphInsert on_insert) {
    return gui::div()
        .id(gui::ElementId(fmt::format("glyph-{:x}", static_cast<std::uint32_t>(character))))
        .w(gui::px(36))
        .h(gui::px(36))
        .flex_row()
        .items_center()
        .justify_center()
        .text_size(gui::px(18))
        .rounded(4)
        .cursor_pointer()
        .hover(gui::style().bg(hover))
        .on_click([character, on_insert = std::move(on_insert)](const gui::ClickEvent&, gui::Window& w,
                                                                gui::App& app) {
            if (!on_insert) return;
            app.defer([character, on_insert, window_id = w.id()](gui::App& a) {
                (void)a.update_window(
                    window_id, [&](gui::Window& win, gui::App& inner) { on_insert(character, win, inner); });
            });
        })
        .child_text(base::utf8::encode(character))
        .into_element();
}

}  // namespace quirel_app::editor::widgets

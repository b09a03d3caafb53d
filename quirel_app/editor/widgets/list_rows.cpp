#include "quirel_app/editor/widgets/list_rows.hpp"

#include <memory>

#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "texts/areas/sheet_rows.hpp"
#include "ui/components/kbd.hpp"
#include "ui/palette.hpp"
#include "ui/widgets/icon_button.hpp"

namespace quirel_app::editor::widgets {
namespace {

gui::Rgba hover_tint(gui::App& app, float factor) {
    return gui_kit::theme_color(app, "foreground").scale_alpha(factor);
}

gui::AnyElement row_icon_button(std::string_view name, std::size_t position, const char* icon,
                                std::string_view tooltip, bool disabled, RowAction action) {
    ui::widgets::IconButton button{gui_kit::icon(icon), indexed_id(name, static_cast<std::int64_t>(position)),
                                   std::string(tooltip)};
    button.disabled = disabled;
    button.on_click =
        std::make_shared<const ui::widgets::ClickCallback>(row_click(std::move(action), position));
    return std::move(button).into_element();
}

}  // namespace

std::function<void(const gui::ClickEvent&, gui::Window&, gui::App&)> row_click(RowAction action,
                                                                               std::size_t key) {
    return [action = std::move(action), key](const gui::ClickEvent&, gui::Window& w, gui::App& a) {
        if (action) action(key, w, a);
    };
}

gui::AnyElement history_step_row(const HistoryStep& step, RowAction on_jump, gui::App& app) {
    auto row = gui::div()
                   .id(indexed_id("history-step", static_cast<std::int64_t>(step.step)))
                   .role(gui::Role::ListItem)
                   .flex_row()
                   .h(gui::px(28))
                   .p_x(gui::px(8))
                   .items_center()
                   .rounded(6)
                   .text_size(gui::px(13))
                   .cursor_pointer()
                   .hover(gui::style().bg(hover_tint(app, 0.05f)))
                   .on_click(row_click(std::move(on_jump), step.step));
    if (!step.done) std::move(row).text_color(gui_kit::theme_color(app, "muted.foreground")).italic();
    return std::move(row).child_text(step.label).into_element();
}

gui::AnyElement book_file_row(const std::filesystem::path& path, std::size_t position, std::size_t count,
                              BookRowActions actions, gui::App& app) {
    const auto& texts = texts::current_texts<texts::SheetRowsTexts>();
    return gui::div()
        .flex_row()
        .gap(gui::px(6))
        .items_center()
        .child(gui::div()
                   .w(gui::px(20))
                   .flex_none()
                   .text_size(gui::px(12))
                   .text_color(ui::ui_palette(app).muted)
                   .child_text(std::to_string(position + 1)))
        .child(gui_kit::one_line_fill().text_size(gui::px(13)).child_text(path.stem().string()))
        .child(row_icon_button("book-up", position, "icons/chevron-up.svg", texts.sheet_row_move_up,
                               position == 0, std::move(actions.move_up)))
        .child(row_icon_button("book-down", position, "icons/chevron-down.svg", texts.sheet_row_move_down,
                               position + 1 >= count, std::move(actions.move_down)))
        .child(row_icon_button("book-remove", position, "icons/close.svg", texts.sheet_row_remove_from_book,
                               false, std::move(actions.remove)))
        .into_element();
}

gui::AnyElement library_item_row(std::string_view name, std::size_t position, RowAction on_place,
                                 RowAction on_remove, gui::App& app) {
    // The press stops at the remove button, so the row never counts it as its own click.
    auto remove = gui::div()
                      .flex_none()
                      .on_mouse_down(gui::MouseButton::Left, [](const gui::MouseDownEvent&, gui::Window& w,
                                                                gui::App&) { w.stop_propagation(); })
                      .child(row_icon_button(
                          "lib-remove", position, "icons/trash.svg",
                          texts::current_texts<texts::SheetRowsTexts>().sheet_row_remove_from_library, false,
                          std::move(on_remove)));
    return gui::div()
        .id(indexed_id("lib-item", static_cast<std::int64_t>(position)))
        .role(gui::Role::ListItem)
        .flex_row()
        .gap(gui::px(8))
        .items_center()
        .h(gui::px(36))
        .p_x(gui::px(8))
        .rounded(6)
        .cursor_pointer()
        .hover(gui::style().bg(ui::ui_palette(app).hover))
        .on_click(row_click(std::move(on_place), position))
        .child(gui_kit::one_line_fill().text_size(gui::px(13)).child_text(std::string(name)))
        .child(std::move(remove))
        .into_element();
}

gui::AnyElement xref_target_row(std::string_view text, std::size_t position,
                                std::optional<std::size_t> selected, RowAction on_select, gui::App& app) {
    const ui::UiPalette& palette = ui::ui_palette(app);
    const bool is_selected = selected == position;
    auto row = gui::div()
                   .id(indexed_id("xref-target", static_cast<std::int64_t>(position)))
                   .role(gui::Role::ListItem)
                   .selected(is_selected)
                   // Its full height in a list that scrolls, not squeezed to share the list's.
                   .flex_none()
                   .padding({gui::px(6), gui::px(8), gui::px(6), gui::px(8)})
                   .rounded(6)
                   .min_w(gui::px(0))
                   .overflow_hidden()
                   .text_size(gui::px(13))
                   .cursor_pointer()
                   .on_click(row_click(std::move(on_select), position));
    if (is_selected) {
        std::move(row).bg(palette.selection).text_color(palette.accent_text);
    } else {
        std::move(row).hover(gui::style().bg(palette.hover));
    }
    return std::move(row).child_text(std::string(text)).into_element();
}

gui::AnyElement palette_row(const PaletteCommand& command, std::size_t position, RowAction on_run,
                            gui::App& app) {
    const bool best = position == 0;
    auto row = gui::div()
                   .id(indexed_id("palette-row", static_cast<std::int64_t>(position)))
                   .role(gui::Role::ListItem)
                   .selected(best)
                   .flex_row()
                   .h(gui::px(34))
                   .p_x(gui::px(10))
                   .gap(gui::px(8))
                   .items_center()
                   .rounded(6)
                   .cursor_pointer()
                   .on_click(row_click(std::move(on_run), position));
    if (best) {
        std::move(row).bg(hover_tint(app, 0.06f));
    } else {
        std::move(row).hover(gui::style().bg(hover_tint(app, 0.08f)));
    }
    std::move(row)
        .child(gui::div().grow().shrink(1).min_w(gui::px(0)).text_size(gui::px(13)).child_text(command.title))
        .child(gui::div()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(command.search_terms));
    if (!command.keystroke.empty())
        std::move(row).child(
            ui::components::kbd::Kbd{ui::keystroke_symbols(command.keystroke), std::nullopt});
    return std::move(row).into_element();
}

}  // namespace quirel_app::editor::widgets

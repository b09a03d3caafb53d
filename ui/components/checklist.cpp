#include "ui/components/checklist.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/button.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::checklist {
namespace {

gui::AnyElement checklist_row(std::size_t index, const ChecklistItem& item,
                              std::optional<std::size_t> current, const std::optional<std::string>& hint,
                              const UiPalette& palette) {
    const bool is_current = current == index;
    auto circle = apply_text_preset(gui::div(), text_12_16_600)
                      .size(gui::px(20))
                      .flex_none()
                      .flex()
                      .items_center()
                      .justify_center()
                      .rounded(9999);
    if (is_current) {
        std::move(circle).border(2).border_color(palette.text).text_color(palette.text);
    } else {
        std::move(circle).bg(palette.subtle).text_color(palette.muted);
    }
    if (item.completed) {
        std::move(circle).child(gui_kit::icon("icons/check.svg", 12));
    } else {
        std::move(circle).child_text(std::to_string(index + 1));
    }
    auto text = gui::div()
                    .grow(1)
                    .shrink(1)
                    .basis(gui::percent(0))
                    .min_w(gui::px(0))
                    .flex_col()
                    .gap(gui::px(2))
                    .child(apply_text_preset(gui::div(), text_13_18_400)
                               .text_color(item.completed ? palette.muted : palette.text)
                               .child_text(item.label));
    if (is_current && hint) {
        std::move(text).child(
            apply_text_preset(gui::div(), text_12_16_400).text_color(palette.muted).child_text(*hint));
    }
    return gui::div()
        .flex_row()
        .items(gui::Align::Start)
        .gap(gui::px(10))
        .p_y(gui::px(5))
        .child(std::move(circle))
        .child(std::move(text))
        .into_element();
}

}  // namespace

std::optional<std::size_t> current_row(const std::vector<ChecklistItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].completed) return i;
    }
    return std::nullopt;
}

gui::AnyElement Checklist::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement Checklist::render(gui::Window& window, gui::App& app) {
    return checklist_render(std::move(*this), window, app);
}

gui::AnyElement checklist_render(Checklist checklist, gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const auto current = current_row(checklist.items);
    const std::string stem = checklist.id.name();
    auto header = gui::div()
                      .flex_row()
                      .items_center()
                      .gap(gui::px(8))
                      .child(apply_text_preset(gui::div(), text_13_18_600)
                                 .grow(1)
                                 .shrink(1)
                                 .basis(gui::percent(0))
                                 .min_w(gui::px(0))
                                 .text_color(palette.text)
                                 .child_text(checklist.title));
    if (checklist.on_close) {
        const std::string close_label(texts::current_texts<texts::UiCatalogue>().close_guide);
        const gui::FocusHandle focus = keyed_focus_handle(stem + "-close", window, app);
        std::move(header).child(
            gui::div()
                .id("close")
                .role(gui::Role::Button)
                .label(close_label)
                .track_focus(focus)
                .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                .size(gui::px(28))
                .flex_none()
                .flex()
                .items_center()
                .justify_center()
                .rounded(6)
                .text_color(palette.muted)
                .cursor_pointer()
                .hover(gui::style().text(palette.text).bg(palette.hover))
                .tooltip(tooltip::tip_tooltip({close_label, std::nullopt, "escape"}))
                .on_click(
                    [on_close = checklist.on_close](const gui::ClickEvent& e, gui::Window& w, gui::App& app) {
                        // Enter and Space come through the key listener, which checks the modifiers.
                        if (!e.from_keyboard) (*on_close)(w, app);
                    })
                .on_key_down([on_close = checklist.on_close, focus](const gui::KeyDownEvent& e,
                                                                    gui::Window& w, gui::App& app) {
                    if (!focus.is_focused(w) || (e.key != "enter" && e.key != "space") || e.modifiers.any())
                        return;
                    w.stop_propagation();
                    (*on_close)(w, app);
                })
                .child(gui_kit::icon("icons/x.svg", 16)));
    }
    auto card = gui::div()
                    .id(checklist.id)
                    .occlude()
                    .w(gui::px(288))
                    .max_w(gui::percent(100))
                    .p(gui::px(14))
                    .flex_col()
                    .gap(gui::px(6))
                    .rounded(12)
                    .bg(palette.card)
                    .shadow(floating_shadows(palette.dark))
                    .child(std::move(header));
    for (std::size_t i = 0; i < checklist.items.size(); ++i)
        std::move(card).child(checklist_row(i, checklist.items[i], current, checklist.hint, palette));
    if (!current && checklist.on_close) {
        button::Button done{stem + "-done", std::string(texts::current_texts<texts::UiCatalogue>().done)};
        done.variant = button::ButtonVariant::Primary;
        done.size = button::ButtonSize::Small;
        done.on_click = checklist.on_close;
        std::move(card).child(gui::div()
                                  .flex_row()
                                  .justify(gui::Justify::End)
                                  .padding({gui::px(6), gui::px(0), gui::px(0), gui::px(0)})
                                  .child(std::move(done)));
    }
    return std::move(card).into_element();
}

}  // namespace ui::components::checklist

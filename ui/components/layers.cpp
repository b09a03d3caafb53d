#include "ui/components/layers.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/text_input.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/decoration.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"
#include "ui/unicode_space.hpp"

namespace ui::components::layers {
namespace {

// What every row of one frame shares.
struct ListContext {
    std::string id;
    std::optional<std::string> selected;
    std::shared_ptr<const OnKey> on_select, on_toggle_visible, on_toggle_lock, on_toggle_fold, on_effects;
    std::shared_ptr<const OnRename> on_rename;
    std::shared_ptr<const OnMove> on_move;
    std::shared_ptr<Renaming> renaming;
};
using Shared = std::shared_ptr<const ListContext>;

// Where the list was laid out and what of the window it could show, last frame.
void end_rename(Renaming& renaming) {
    renaming.key.reset();
    renaming.input.reset();
}

// Commits what was typed, as Enter and losing the focus do.
void commit_rename(const ListContext& list, gui::Window& window, gui::App& app) {
    Renaming& renaming = *list.renaming;
    if (!renaming.active()) return;
    const std::string key = *renaming.key;
    const std::string typed = renaming.input->read(app).text();
    end_rename(renaming);
    if (list.on_rename) {
        if (auto name = committed_name(typed)) (*list.on_rename)(key, *name, window, app);
    }
    window.refresh();
}

void commit_if_focus_left(const ListContext& list, gui::Window& window, gui::App& app) {
    const Renaming& renaming = *list.renaming;
    if (renaming.active() && window.focused() != renaming.input->read(app).focus.id())
        commit_rename(list, window, app);
}

void start_rename(const ListContext& list, const std::string& key, const std::string& name,
                  gui::Window& window, gui::App& app) {
    auto input = app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
        gui_kit::InputState state(app);
        state.set_text(name);
        return state;
    });
    window.focus(input.read(app).focus);
    list.renaming->key = key;
    list.renaming->input = std::move(input);
    window.refresh();
}

// A small square control of a row, its icon centred.
gui::Div square_control(float side) {
    return gui::div()
        .size(gui::px(side))
        .flex_none()
        .flex()
        .items_center()
        .justify_center()
        .rounded(4)
        .cursor_pointer();
}

// A press on a control inside a row neither selects, drags nor renames the row.
gui::Div claims_presses(gui::Div control) {
    return std::move(control).on_mouse_down(
        gui::MouseButton::Left,
        [](const gui::MouseDownEvent&, gui::Window& w, gui::App&) { w.stop_propagation(); });
}

// Runs the row callback on a click, which goes no further.
gui::Div on_row_click(gui::Div control, std::shared_ptr<const OnKey> callback, std::string key) {
    return std::move(control).on_click([callback = std::move(callback), key = std::move(key)](
                                           const gui::ClickEvent&, gui::Window& w, gui::App& app) {
        w.stop_propagation();
        if (callback) (*callback)(key, w, app);
    });
}

struct ToggleDescription {
    const char* element_id;
    std::string focus_id;
    const char* icon;
    std::string_view label;
    bool active;
    std::shared_ptr<const OnKey> callback;
};

gui::AnyElement row_toggle_button(const ToggleDescription& toggle, const LayerRow& row,
                                  const std::string& group, const UiPalette& palette, gui::Window& window,
                                  gui::App& app) {
    const gui::FocusHandle focus = keyed_focus_handle(toggle.focus_id, window, app);
    const std::string own_group = toggle.focus_id;
    // At rest only a toggle that is on shows, so hidden and locked rows show their state. The icon
    // is hidden by its colour: a layer of opacity would cost a whole-window group per toggle.
    auto icon = gui::div()
                    .flex()
                    .text_color(toggle.active ? palette.muted : gui::Rgba{0, 0, 0, 0})
                    .group_hover(group, gui::style().text(palette.muted))
                    .group_hover(own_group, gui::style().text(palette.text))
                    .child(gui_kit::icon(toggle.icon, 14));
    auto button =
        square_control(24)
            .id(toggle.element_id)
            .group(own_group)
            .role(gui::Role::Button)
            .label(fmt::format("{}: {}", toggle.label, row.name))
            .track_focus(focus)
            .hover(gui::style().bg(palette.pressed))
            .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
            .tooltip(tooltip::tip_tooltip({std::string(toggle.label)}))
            .on_key_down([callback = toggle.callback, key = row.key, focus](const gui::KeyDownEvent& e,
                                                                            gui::Window& w, gui::App& app) {
                if (!focus.is_focused(w) || (e.key != "enter" && e.key != "space") || e.modifiers.any())
                    return;
                w.stop_propagation();
                if (callback) (*callback)(key, w, app);
            })
            .child(std::move(icon));
    return on_row_click(claims_presses(std::move(button)), toggle.callback, row.key).into_element();
}

gui::AnyElement rename_box(const Shared& list, const UiPalette& palette) {
    return gui::div()
        .relative()
        .grow(1)
        .shrink(1)
        .basis(gui::percent(0))
        .min_w(gui::px(0))
        .h(gui::px(24))
        .p_x(gui::px(4))
        .rounded(4)
        .bg(palette.card)
        .overflow_hidden()
        .flex_row()
        .items_center()
        .on_key_down(
            [list](const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
                if (e.key == "enter") {
                    w.stop_propagation();
                    commit_rename(*list, w, app);
                } else if (e.key == "escape") {
                    w.stop_propagation();
                    end_rename(*list->renaming);
                    w.refresh();
                }
            },
            gui::DispatchPhase::Capture)
        // A command of the window around, run while renaming, sees the name committed, as Enter commits it.
        .on_action<gui_kit::Apply>(
            [list](const gui_kit::Apply&, gui::Window& w, gui::App& app) { commit_rename(*list, w, app); },
            gui::DispatchPhase::Capture)
        // A column stretches the input across the box.
        .child(gui::div()
                   .grow(1)
                   .shrink(1)
                   .basis(gui::percent(0))
                   .min_w(gui::px(0))
                   .flex_col()
                   .child(gui_kit::TextInput(list->id + "-rename-input", *list->renaming->input)))
        // The border goes over the input, which fills the box.
        .child(decoration(
            gui::div().absolute().inset(gui::px(0)).rounded(4).border(1).border_color(palette.accent)))
        .into_element();
}

// Folds or unfolds the row's group.
gui::AnyElement fold_button(const LayerRow& row, const std::string& row_id, const Shared& list,
                            const UiPalette& palette) {
    const auto& catalogue = texts::current_texts<texts::UiCatalogue>();
    const bool folded = *row.folded;
    auto fold = square_control(16)
                    .id(row_id + "-fold")
                    .text_color(palette.muted)
                    .hover(gui::style().bg(palette.hover))
                    .tooltip(tooltip::tip_tooltip(
                        {std::string(folded ? catalogue.unfold_group : catalogue.fold_group)}))
                    .child(gui_kit::icon(folded ? "icons/chevron-right.svg" : "icons/chevron-down.svg", 12));
    return on_row_click(claims_presses(std::move(fold)), list->on_toggle_fold, row.key).into_element();
}

// The row's name, a double click on which renames it.
gui::AnyElement name_label(const LayerRow& row, bool selected, const UiPalette& palette) {
    const auto& catalogue = texts::current_texts<texts::UiCatalogue>();
    auto name = fit::truncate_text(apply_text_preset(gui::div(), selected ? text_13_18_600 : text_13_18_400))
                    .id("name")
                    .grow(1)
                    .shrink(1)
                    .basis(gui::percent(0))
                    .min_w(gui::px(0))
                    .text_color(row.visible ? palette.text : palette.faint)
                    .tooltip(tooltip::tip_tooltip({row.name, std::string(catalogue.double_click_to_rename)}))
                    .child_text(row.name);
    return std::move(name).into_element();
}

// Tells the row has effects, and opens them where the list can.
gui::AnyElement effects_badge(const LayerRow& row, const std::string& row_id, const Shared& list,
                              const UiPalette& palette) {
    const auto& catalogue = texts::current_texts<texts::UiCatalogue>();
    auto badge = gui::div()
                     .id(row_id + "-effects")
                     .role(gui::Role::Button)
                     .label(std::string(catalogue.has_effects))
                     .h(gui::px(20))
                     .p_x(gui::px(5))
                     .flex_none()
                     .flex()
                     .items_center()
                     .rounded(4)
                     .bg(palette.hover)
                     .text_color(palette.muted)
                     .tooltip(tooltip::tip_tooltip({std::string(catalogue.has_effects)}))
                     .child(gui_kit::icon("icons/blend.svg", 12));
    if (list->on_effects)
        std::move(badge).cursor_pointer().hover(gui::style().bg(palette.pressed).text(palette.text));
    return on_row_click(claims_presses(std::move(badge)), list->on_effects, row.key).into_element();
}

gui::AnyElement layer_row(std::size_t index, const LayerRow& row, const Shared& list,
                          const UiPalette& palette, gui::Window& window, gui::App& app) {
    const auto& catalogue = texts::current_texts<texts::UiCatalogue>();
    const bool selected = list->selected == row.key;
    const std::string row_id = list->id + "-" + row.key;
    const std::string group = fmt::format("{}-row-{}", list->id, index);
    auto element =
        gui::div()
            .id(row_id)
            .group(group)
            .role(gui::Role::ListItem)
            .label(row.name)
            .selected(selected)
            .flex_row()
            .items_center()
            .gap(gui::px(8))
            .h(gui::px(40))
            .flex_none()
            .padding({gui::px(0), gui::px(6), gui::px(0), gui::px(8 + 16 * static_cast<float>(row.depth))})
            .rounded(6)
            .border_widths({2, 0, 0, 0})
            .border_color(gui::Rgba{0, 0, 0, 0})
            .cursor_pointer()
            .on_click([list, key = row.key](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                commit_if_focus_left(*list, w, app);
                if (list->on_select) (*list->on_select)(key, w, app);
            })
            .on_mouse_down(gui::MouseButton::Left,
                           [list, key = row.key, name = row.name](const gui::MouseDownEvent& e,
                                                                  gui::Window& w, gui::App& app) {
                               if (e.click_count < 2 || !list->on_rename) return;
                               start_rename(*list, key, name, w, app);
                               // The list must not take the focus back from the field.
                               w.prevent_default();
                           })
            .on_drag<DraggedRow>(DraggedRow{list->id, row.name, index},
                                 [](const DraggedRow& dragged, gui::Window&, gui::App& app) {
                                     return dragged_row_render(dragged, ui_palette(app));
                                 })
            .drag_over<DraggedRow>(gui::style().border(palette.accent))
            .on_drop<DraggedRow>([list, index](const DraggedRow& dragged, gui::Window& w, gui::App& app) {
                if (dragged.list_id == list->id && list->on_move)
                    (*list->on_move)(dragged.index, index, w, app);
            });
    if (selected) {
        std::move(element).bg(palette.selection);
    } else {
        std::move(element).hover(gui::style().bg(palette.hover));
    }

    if (row.color) {
        std::move(element).child(
            gui::div().w(gui::px(3)).h(gui::px(20)).flex_none().rounded(9999).bg(*row.color));
    }
    if (row.folded) {
        std::move(element).child(fold_button(row, row_id, list, palette));
    }
    auto thumbnail = gui::div()
                         .size(gui::px(28))
                         .flex_none()
                         .rounded(4)
                         .overflow_hidden()
                         .bg(palette.subtle)
                         .border(1)
                         .border_color(palette.border);
    if (row.preview) std::move(thumbnail).child((*row.preview)(window, app));
    std::move(element).child(std::move(thumbnail));

    if (list->renaming->active() && list->renaming->key == row.key) {
        std::move(element).child(rename_box(list, palette));
    } else {
        std::move(element).child(name_label(row, selected, palette));
    }
    if (row.has_effects) {
        std::move(element).child(effects_badge(row, row_id, list, palette));
    }
    if (list->on_toggle_visible) {
        std::move(element).child(row_toggle_button(
            {"visible", row_id + "-visible", row.visible ? "icons/eye.svg" : "icons/eye-off.svg",
             row.visible ? catalogue.hide : catalogue.show, !row.visible, list->on_toggle_visible},
            row, group, palette, window, app));
    }
    if (list->on_toggle_lock) {
        std::move(element).child(row_toggle_button(
            {"lock", row_id + "-lock", row.locked ? "icons/lock.svg" : "icons/lock-open.svg",
             row.locked ? catalogue.unlock : catalogue.lock, row.locked, list->on_toggle_lock},
            row, group, palette, window, app));
    }
    return std::move(element).into_element();
}

}  // namespace

std::optional<std::size_t> select_by_arrow_key(std::string_view key, const std::vector<LayerRow>& rows,
                                               const std::optional<std::string>& selected) {
    if ((key != "up" && key != "down") || rows.empty()) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < rows.size() && selected; ++i) {
        if (rows[i].key == *selected) {
            found = i;
            break;
        }
    }
    if (!found) return 0;
    if (key == "down") return *found + 1 < rows.size() ? std::optional(*found + 1) : std::nullopt;
    return *found > 0 ? std::optional(*found - 1) : std::nullopt;
}

RowRange visible_rows(std::size_t count, std::optional<gui::Bounds> list,
                      std::optional<gui::Bounds> visible) {
    return gui_kit::rows_in_view(count, layer_row_height + layer_row_gap, {list, visible}, {0, count});
}

std::optional<std::string> committed_name(std::string_view typed) {
    const std::string_view trimmed = trim_unicode_space(typed);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

gui::AnyElement dragged_row_render(const DraggedRow& row, const UiPalette& palette) {
    return apply_text_preset(gui::div(), text_13_18_400)
        .flex_row()
        .items_center()
        .h(gui::px(32))
        .p_x(gui::px(10))
        .rounded(6)
        .bg(palette.card)
        .shadow(floating_shadows(palette.dark))
        .text_color(palette.text)
        .child_text(row.name)
        .into_element();
}

gui::AnyElement LayerList::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement LayerList::render(gui::Window& window, gui::App& app) {
    return layer_list_render(std::move(*this), window, app);
}

gui::AnyElement layer_list_render(LayerList list, gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    auto context = std::make_shared<ListContext>(
        ListContext{list.id, list.selected, list.on_select, list.on_toggle_visible, list.on_toggle_lock,
                    list.on_toggle_fold, list.on_effects, list.on_rename, list.on_move,
                    window.use_keyed_state<Renaming>(list.id + "-renaming", [] { return Renaming{}; })});
    const Shared shared = context;
    // A field that lost the focus keeps what was typed; this frame shows the plain name again.
    commit_if_focus_left(*shared, window, app);

    const gui::FocusHandle focus = keyed_focus_handle(list.id, window, app);
    const auto rows = std::make_shared<const std::vector<LayerRow>>(std::move(list.rows));
    auto column = gui::div()
                      .id(list.id)
                      .role(gui::Role::List)
                      .relative()
                      .track_focus(focus)
                      .flex_col()
                      .w(gui::percent(100))
                      .gap(gui::px(1))
                      .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                      .on_key_down([rows, selected = list.selected, on_select = list.on_select](
                                       const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
                          if (!on_select) return;
                          const auto next = select_by_arrow_key(e.key, *rows, selected);
                          if (!next) return;
                          w.stop_propagation();
                          (*on_select)((*rows)[*next].key, w, app);
                      });
    // Only the rows that show are built; the rest keep their room, and the next frame follows what
    // this one saw.
    const auto seen =
        window.use_keyed_state<gui_kit::SeenRows>(list.id + "-seen", [] { return gui_kit::SeenRows{}; });
    const RowRange range = visible_rows(rows->size(), seen->list, seen->visible);
    std::move(column).child(
        gui_kit::rows_watcher(seen, rows->size(), layer_row_height + layer_row_gap, range));
    const auto spacer = [](std::size_t count) {
        return gui::div()
            .h(gui::px(static_cast<float>(count) * (layer_row_height + layer_row_gap) - layer_row_gap))
            .flex_none();
    };
    if (range.first > 0) std::move(column).child(spacer(range.first));
    for (std::size_t i = range.first; i < range.last; ++i)
        std::move(column).child(layer_row(i, (*rows)[i], shared, palette, window, app));
    if (range.last < rows->size()) std::move(column).child(spacer(rows->size() - range.last));
    return std::move(column).into_element();
}

}  // namespace ui::components::layers

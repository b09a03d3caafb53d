#include "gui_kit/menu.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/key_bindings.hpp"
#include "gui/view.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/key_bindings.hpp"
#include "gui_kit/layers.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

MenuItem MenuItem::action_item(std::string label, gui::BoxedAction action, bool checked) {
    MenuItem item;
    item.kind = Kind::Action;
    item.label = std::move(label);
    item.action = std::move(action);
    item.checked = checked;
    return item;
}

MenuItem MenuItem::separator() {
    MenuItem item;
    item.kind = Kind::Separator;
    return item;
}

MenuItem MenuItem::submenu_item(Menu menu) {
    MenuItem item;
    item.kind = Kind::Submenu;
    item.label = menu.title;
    item.submenu = std::make_shared<const Menu>(std::move(menu));
    return item;
}

MenuItem MenuItem::services(std::string title) {
    MenuItem item;
    item.kind = Kind::Services;
    item.label = std::move(title);
    return item;
}

std::vector<MenuItem> tidy_items(std::vector<MenuItem> items, TrailingSeparator trailing) {
    std::vector<MenuItem> tidy;
    for (auto& item : items) {
        const bool separator = item.kind == MenuItem::Kind::Separator;
        if (separator && (tidy.empty() || tidy.back().kind == MenuItem::Kind::Separator)) continue;
        tidy.push_back(std::move(item));
    }
    if (trailing == TrailingSeparator::Drop && !tidy.empty() && tidy.back().kind == MenuItem::Kind::Separator)
        tidy.pop_back();
    return tidy;
}

namespace {

bool selectable(const MenuItem& item) {
    return (item.kind == MenuItem::Kind::Action || item.kind == MenuItem::Kind::Submenu) && !item.disabled;
}

float row_height(const MenuItem& item) {
    return item.kind == MenuItem::Kind::Separator ? menu_separator_height : menu_row_height;
}

float row_top(const std::vector<MenuItem>& items, int index) {
    float y = menu_padding;
    for (int i = 0; i < index; ++i) y += row_height(items[static_cast<std::size_t>(i)]);
    return y;
}

float content_height(const std::vector<MenuItem>& items) {
    return row_top(items, static_cast<int>(items.size())) + menu_padding;
}

// Runs the item from the element that had the focus before the menu opened.
void activate(const MenuItem& item, const PopoverHandle& popover, gui::Window& window, gui::App& app,
              const gui::Modifiers& modifiers = {}) {
    popover.close(window, app);
    if (popover.focus_before) {
        window.focus(gui::FocusHandle(*popover.focus_before));
    } else {
        window.blur();
    }
    if (item.on_choose) {
        item.on_choose(modifiers, window, app);
    } else if (item.on_select) {
        item.on_select(window, app);
    } else if (!item.action.empty()) {
        window.dispatch_erased_action(item.action.type(), item.action.data(), app);
    }
}

using SharedState = std::shared_ptr<MenuPanel::State>;
using SharedItems = std::shared_ptr<const std::vector<MenuItem>>;

// Opens the submenu of the row at index, if it has one.
struct SubmenuOpener {
    SharedState state;
    SharedItems items;
    void operator()(int index, bool focus, gui::Window& w) const {
        if (index < 0 || (*items)[static_cast<std::size_t>(index)].kind != MenuItem::Kind::Submenu) return;
        state->open_submenu = index;
        if (focus) w.focus(state->submenu_focus);
        w.refresh();
    }
};

gui::AnyElement separator_row(gui::App& app) {
    return gui::div()
        .h(gui::px(menu_separator_height))
        .flex_none()
        .flex_col()
        .justify_center()
        .child(gui::div().h(gui::px(1)).bg(theme_color(app, "border")))
        .into_element();
}

// The row of item i: its check, icon, label, shortcut and submenu arrow, lit while highlighted.
gui::AnyElement item_row(const std::string& id, int i, const SharedState& state, const SharedItems& items,
                         const PopoverHandle& popover, const gui::Keymap* keymap, gui::Rgba muted,
                         gui::Rgba accent) {
    const MenuItem& item = (*items)[static_cast<std::size_t>(i)];
    const SubmenuOpener open_submenu{state, items};
    std::optional<std::string> shortcut = item.shortcut;
    if (!shortcut && keymap && !item.action.empty()) shortcut = key_label_for(*keymap, item.action);
    const bool highlighted = state->highlighted == i || state->open_submenu == i;
    auto row = gui::div()
                   .id(gui::ElementId(id + "-item-" + std::to_string(i)))
                   .role(gui::Role::MenuItem)
                   .label(item.label)
                   .toggled(item.checked)
                   .disabled(item.disabled)
                   .h(gui::px(menu_row_height))
                   .flex_none()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(8))
                   .p_x(gui::px(8))
                   .m_x(gui::px(menu_padding))
                   .rounded(4)
                   .whitespace_nowrap();
    if (highlighted) std::move(row).bg(accent);
    if (item.disabled) {
        std::move(row).text_color(muted);
    } else {
        std::move(row)
            .cursor_pointer()
            .on_hover([state, i, items, open_submenu](bool over, gui::Window& w, gui::App&) {
                if (!over) return;
                state->highlighted = i;
                if ((*items)[static_cast<std::size_t>(i)].kind == MenuItem::Kind::Submenu) {
                    open_submenu(i, false, w);
                } else {
                    state->open_submenu = -1;
                }
                w.refresh();
            })
            .on_click([items, i, popover, open_submenu](const gui::ClickEvent& click, gui::Window& w,
                                                        gui::App& app) {
                const MenuItem& chosen = (*items)[static_cast<std::size_t>(i)];
                if (chosen.kind == MenuItem::Kind::Submenu) {
                    open_submenu(i, false, w);
                } else if (chosen.kind == MenuItem::Kind::Action) {
                    activate(chosen, popover, w, app,
                             click.from_keyboard ? gui::Modifiers{} : click.modifiers);
                }
            });
    }
    auto check = gui::div().w(gui::px(16)).h(gui::px(16)).flex_none();
    if (item.checked) std::move(check).child(icon("icons/check.svg", 16));
    std::move(row).child(std::move(check));
    if (item.icon) std::move(row).child(icon(*item.icon, 16));
    std::move(row).child(gui::div().grow().min_w(gui::px(0)).text_ellipsis().child_text(item.label));
    if (shortcut) std::move(row).child(gui::div().text_color(muted).child_text(*shortcut));
    if (item.kind == MenuItem::Kind::Submenu) std::move(row).child(icon("icons/chevron-right.svg", 14));
    return gui::AnyElement(std::make_unique<BoundsProbe>(std::move(row).into_element(),
                                                         state->rows[static_cast<std::size_t>(i)]));
}

gui::AnyElement scroll_thumb(gui::App& app, float visible, float total, float scroll, float max_scroll) {
    const float thumb = std::max(16.0f, visible * visible / total);
    const float top = (visible - thumb) * scroll / max_scroll;
    return gui::div()
        .absolute()
        .right(gui::px(2))
        .top(gui::px(top))
        .w(gui::px(4))
        .h(gui::px(thumb))
        .rounded(2)
        .bg(theme_color(app, "scrollbar.thumb.background"))
        .into_element();
}

// The open submenu: a panel of its own at the right of its row, closed by Left or Escape.
void add_open_submenu(gui::Div& container, const std::string& id, const SharedState& state,
                      const SharedItems& items, const PopoverHandle& popover, const MenuOptions& options) {
    if (state->open_submenu < 0 || state->open_submenu >= static_cast<int>(items->size())) return;
    const MenuItem& parent = (*items)[static_cast<std::size_t>(state->open_submenu)];
    if (!parent.submenu) return;
    PopoverHandle nested = popover;
    nested.focus = state->submenu_focus;
    auto row_bounds = state->rows[static_cast<std::size_t>(state->open_submenu)];
    auto sub_bounds = std::make_shared<gui::Bounds>();
    auto inside = popover.inside;
    auto sub =
        gui::div()
            .key_context(std::string(menu_context))
            .on_action<CloseSubmenu>(
                [state, focus = popover.focus](const CloseSubmenu&, gui::Window& w, gui::App&) {
                    state->open_submenu = -1;
                    w.focus(focus);
                    w.refresh();
                })
            .on_action<Cancel>([state, focus = popover.focus](const Cancel&, gui::Window& w, gui::App&) {
                state->open_submenu = -1;
                w.focus(focus);
                w.refresh();
            })
            .child(MenuPanel(id + "-sub-" + std::to_string(state->open_submenu), parent.submenu->items,
                             nested, options)
                       .into_element());
    auto probe = std::make_unique<BoundsProbe>(std::move(sub).into_element(), sub_bounds);
    auto placed = std::make_unique<PlacedLayer>(std::move(probe), [row_bounds](gui::Size, gui::Window&) {
        return gui::Point{row_bounds->right() + 2, row_bounds->top() - menu_padding - 1};
    });
    // Presses on the submenu are inside the popover.
    if (inside) inside->push_back(sub_bounds);
    std::move(container).child(gui::deferred(gui::AnyElement(std::move(placed))).priority(2));
}

}  // namespace

gui::AnyElement MenuPanel::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement MenuPanel::render(gui::Window& window, gui::App& app) {
    auto state = window.use_keyed_state<State>(gui::ElementId(id_ + "-state"), [&] {
        State s;
        s.submenu_focus = app.new_focus_handle();
        // From the keyboard the menu opens at its first item, so Enter runs it at once.
        if (popover_.by_keyboard) {
            const auto first = std::find_if(items_.begin(), items_.end(), selectable);
            if (first != items_.end()) s.highlighted = static_cast<int>(first - items_.begin());
        }
        return s;
    });
    const auto items = std::make_shared<const std::vector<MenuItem>>(items_);
    const float total = content_height(*items);
    const float visible = std::min(total, options_.max_height);
    const float max_scroll = std::max(0.0f, total - visible);
    state->scroll = std::clamp(state->scroll, 0.0f, max_scroll);
    state->rows.resize(items->size());
    for (auto& row : state->rows) {
        if (!row) row = std::make_shared<gui::Bounds>();
    }
    const gui::Keymap* keymap = app.has_global<gui::Keymap>() ? &app.global<gui::Keymap>() : nullptr;
    const PopoverHandle popover = popover_;
    const MenuOptions options = options_;
    const std::string id = id_;
    const int count = static_cast<int>(items->size());

    auto scroll_into_view = [state, items, visible, max_scroll](int index) {
        const float top = row_top(*items, index);
        const float bottom = top + row_height((*items)[static_cast<std::size_t>(index)]);
        if (top - menu_padding < state->scroll) state->scroll = std::max(0.0f, top - menu_padding);
        if (bottom + menu_padding > state->scroll + visible)
            state->scroll = std::min(max_scroll, bottom + menu_padding - visible);
    };
    auto step = [state, items, count, scroll_into_view](int direction, gui::Window& w) {
        if (count == 0) return;
        int at = state->highlighted;
        for (int tries = 0; tries < count; ++tries) {
            at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
            if (selectable((*items)[static_cast<std::size_t>(at)])) {
                state->highlighted = at;
                state->open_submenu = -1;
                scroll_into_view(at);
                w.refresh();
                return;
            }
        }
    };
    const SubmenuOpener open_submenu{state, items};
    auto rows = gui::div()
                    .flex_col()
                    .w(gui::percent(100))
                    .p_y(gui::px(menu_padding))
                    .margin({gui::px(-state->scroll), gui::px(0), gui::px(0), gui::px(0)});
    const gui::Rgba muted = theme_color(app, "muted.foreground");
    const gui::Rgba accent = theme_color(app, "accent.background");
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = (*items)[static_cast<std::size_t>(i)];
        if (item.kind == MenuItem::Kind::Separator) {
            std::move(rows).child(separator_row(app));
            continue;
        }
        std::move(rows).child(item_row(id, i, state, items, popover, keymap, muted, accent));
    }

    auto panel =
        gui::div()
            .id(gui::ElementId(id))
            .role(gui::Role::Menu)
            .track_focus(popover.focus)
            .key_context(std::string(menu_context))
            .relative()
            .flex_col()
            .min_w(gui::px(options.min_width))
            .h(gui::px(visible + 2))
            .overflow_hidden()
            .bg(theme_color(app, "popover.background"))
            .text_color(theme_color(app, "popover.foreground"))
            .text_size(gui::px(13))
            .line_height(gui::px(18))
            .border(1)
            .border_color(theme_color(app, "border"))
            .rounded(8)
            .shadow(popover_shadows(app))
            .on_scroll_wheel([state, max_scroll](const gui::ScrollWheelEvent& e, gui::Window& w, gui::App&) {
                const float before = state->scroll;
                state->scroll = std::clamp(before - e.pixel_delta(menu_row_height).y, 0.0f, max_scroll);
                if (state->scroll != before) {
                    w.stop_propagation();
                    w.refresh();
                }
            })
            .on_action<SelectNext>([step](const SelectNext&, gui::Window& w, gui::App&) { step(1, w); })
            .on_action<SelectPrevious>(
                [step](const SelectPrevious&, gui::Window& w, gui::App&) { step(-1, w); })
            .on_action<Confirm>(
                [state, items, popover, open_submenu](const Confirm&, gui::Window& w, gui::App& app) {
                    if (state->highlighted < 0) return;
                    const MenuItem& chosen = (*items)[static_cast<std::size_t>(state->highlighted)];
                    if (chosen.kind == MenuItem::Kind::Submenu) {
                        open_submenu(state->highlighted, true, w);
                    } else if (chosen.kind == MenuItem::Kind::Action && !chosen.disabled) {
                        activate(chosen, popover, w, app);
                    }
                })
            .on_action<OpenSubmenu>([state, open_submenu](const OpenSubmenu&, gui::Window& w, gui::App&) {
                open_submenu(state->highlighted, true, w);
            })
            .child(std::move(rows));
    if (max_scroll > 0) std::move(panel).child(scroll_thumb(app, visible, total, state->scroll, max_scroll));
    auto container = gui::div().flex_col().child(std::move(panel));
    add_open_submenu(container, id, state, items, popover, options);
    return std::move(container).into_element();
}

gui::AnyElement dropdown_menu(std::string id,
                              std::function<gui::AnyElement(bool open, gui::Window&, gui::App&)> trigger,
                              std::function<std::vector<MenuItem>(gui::Window&, gui::App&)> items,
                              MenuOptions options, Anchor anchor) {
    return popover(id)
        .anchor(anchor)
        .bare()
        .opens_from_keys()
        .trigger(std::move(trigger))
        .content([id, items = std::move(items), options](const PopoverHandle& handle, gui::Window& w,
                                                         gui::App& app) {
            return MenuPanel(id + "-menu", items(w, app), handle, options).into_element();
        })
        .into_element();
}

gui::AnyElement context_menu(std::string id,
                             std::function<gui::AnyElement(bool open, gui::Window&, gui::App&)> area,
                             std::function<std::vector<MenuItem>(gui::Window&, gui::App&)> items,
                             MenuOptions options) {
    return popover(id)
        .mouse_button(gui::MouseButton::Right)
        .at_pointer()
        .bare()
        .trigger(std::move(area))
        .content([id, items = std::move(items), options](const PopoverHandle& handle, gui::Window& w,
                                                         gui::App& app) {
            return MenuPanel(id + "-menu", items(w, app), handle, options).into_element();
        })
        .into_element();
}

bool open_focused_context_menu(gui::Window& window, gui::App& app) {
    return window.dispatch_action(OpenContextMenu{}, app);
}

}  // namespace gui_kit

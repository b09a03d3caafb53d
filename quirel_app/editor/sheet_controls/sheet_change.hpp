#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/menu.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

// The frame every sheet control shares: it holds the sheet weakly, changes its fields and redraws it.
// The document is left alone until the sheet's own apply.
namespace quirel_app::editor::sheet_controls {

// Whole numbers of the fields: add 0.49999999999999994 with the value's sign, then drop the fraction.
double round_half_away(double value);

// At least `low`, then at most `high`, in that order.
inline double limit(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

// Runs `change(sheet)` on a live sheet and redraws it; a released sheet changes nothing.
template <typename S, typename Change>
void change_sheet(const gui::WeakEntity<S>& sheet, gui::Window& window, gui::App& app, Change&& change) {
    listeners::update_sheet(sheet, window, app, [&](S& s, gui::Window&, gui::Context<S>& cx) {
        change(s);
        cx.notify();
    });
}

// Runs `body` on the editor after the current event, in the window it had; nothing when either is gone.
void defer_on_editor(gui::WeakEntity<Editor> editor, gui::WindowId window, gui::App& app,
                     std::function<void(Editor&, gui::Window&, EditorContext&)> body);

using Click = std::function<void(gui::Window&, gui::App&)>;
using Toggle = std::function<void(bool, gui::Window&, gui::App&)>;

// Closes the sheet (the window's topmost dialog), then runs `body` on the editor after the event.
Click close_sheet_then(gui::WeakEntity<Editor> editor,
                       std::function<void(Editor&, gui::Window&, EditorContext&)> body);

// A weak handle to one record of fields of a sheet entity (or to a sheet that is its own record), from
// which the controls' closures are made. Every closure does nothing once the sheet is gone.
template <typename F>
class SheetFields {
  public:
    using Change = std::function<void(F&)>;

    SheetFields(gui::WeakEntity<F> sheet)
        : update_([sheet = std::move(sheet)](gui::Window& w, gui::App& app, const Change& change) {
              change_sheet(sheet, w, app, change);
          }) {}
    template <typename S>
    SheetFields(gui::WeakEntity<S> sheet, F S::*member)
        : update_([sheet = std::move(sheet), member](gui::Window& w, gui::App& app, const Change& change) {
              change_sheet(sheet, w, app, [&](S& s) { change(s.*member); });
          }) {}

    void change(gui::Window& window, gui::App& app, const Change& change) const {
        update_(window, app, change);
    }

    // A numeric field's closure: `change(fields, value)`.
    template <typename C>
    widgets::NumChange number(C change) const {
        return [update = update_, change = std::move(change)](double value, gui::Window& w, gui::App& app) {
            update(w, app, [&](F& f) { change(f, value); });
        };
    }
    // A checkbox's: `change(fields, checked)`.
    template <typename C>
    Toggle toggle(C change) const {
        return [update = update_, change = std::move(change)](bool on, gui::Window& w, gui::App& app) {
            update(w, app, [&](F& f) { change(f, on); });
        };
    }
    // A button's, a row's or a menu item's: `change(fields)`.
    template <typename C>
    Click click(C change) const {
        return [update = update_, change = std::move(change)](gui::Window& w, gui::App& app) {
            update(w, app, [&](F& f) { change(f); });
        };
    }
    // A menu item that writes its value with `change(fields, value)` when chosen.
    template <typename V, typename C>
    gui_kit::MenuItem item(std::string label, V value, C change) const {
        gui_kit::MenuItem item;
        item.label = std::move(label);
        item.on_select =
            click([value = std::move(value), change = std::move(change)](F& f) { change(f, value); });
        return item;
    }

  private:
    std::function<void(gui::Window&, gui::App&, const Change&)> update_;
};

}  // namespace quirel_app::editor::sheet_controls

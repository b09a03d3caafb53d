#include "ui/fit/fit_label.hpp"

#include <memory>

#include "gui/elements.hpp"
#include "gui/text_system.hpp"
#include "gui/view.hpp"
#include "ui/components/tooltip.hpp"

namespace ui::fit {
namespace {

// What the last measuring found; written while a frame is prepared, read by the next render.
struct Fit {
    bool truncated = false;
    bool hidden = false;
};

// How much wider than its room a text may be before it counts as cut.
constexpr float tolerance = 0.5f;

}  // namespace

gui::Div truncate_text(gui::Div element) {
    return std::move(element).overflow_hidden().whitespace_nowrap().text_ellipsis();
}

gui::AnyElement FitLabel::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement FitLabel::render(gui::Window& window, gui::App& app) {
    return fit_label_render(std::move(*this), window, app);
}

gui::AnyElement fit_label_render(FitLabel label, gui::Window& window, gui::App&) {
    const std::shared_ptr<Fit> fit = window.use_keyed_state<Fit>(label.id, [] { return Fit{}; });
    auto outer = label.lines > 1
                     ? std::move(label.base)
                           .id(label.id)
                           .relative()
                           .min_w(gui::px(20))
                           .overflow_hidden()
                           .line_clamp(label.lines)
                           .text_ellipsis()
                     : truncate_text(std::move(label.base).id(label.id).relative().min_w(gui::px(20)));
    if (fit->hidden) {
        std::move(outer).child(gui::div().invisible().child_text(label.text));
    } else {
        std::move(outer).child_text(label.text);
    }
    auto measure =
        gui::canvas<bool>(
            [fit, text = label.text, hide_below = label.hide_below, lines = label.lines](
                gui::Bounds bounds, gui::Window& window, gui::App&) {
                // Measured in the text style here, which a replay does not push again.
                window.prepaint_effect([&fit, &text, hide_below, lines, bounds, style = window.text_style()](
                                           gui::Window& w, gui::App& app) {
                    const gui::Font font{style.families, style.weight, style.italic};
                    bool truncated = false;
                    if (lines > 1) {
                        gui::TextStyle whole = style;
                        whole.line_clamp = 0;
                        whole.ellipsis = false;
                        whole.no_wrap = false;
                        truncated =
                            app.text_system().layout(text, whole, bounds.size.width, 16).lines.size() >
                            static_cast<std::size_t>(lines);
                    } else {
                        truncated = app.text_system().line_width(text, font, style.size) >
                                    bounds.size.width + tolerance;
                    }
                    const bool narrow = hide_below && bounds.size.width < *hide_below;
                    const bool hidden = truncated && narrow;
                    if (truncated != fit->truncated || hidden != fit->hidden) {
                        *fit = Fit{truncated, hidden};
                        w.refresh();
                    }
                });
                return true;
            },
            [](gui::Bounds, bool&, gui::Window&, gui::App&) {})
            .absolute()
            .size_full()
            .prepaint_replayable();
    std::move(outer).child(std::move(measure));
    if (fit->truncated && !fit->hidden)
        std::move(outer).tooltip(components::tooltip::tip_tooltip({label.text}));
    return std::move(outer).into_element();
}

}  // namespace ui::fit

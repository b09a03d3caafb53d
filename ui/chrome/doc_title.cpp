#include "ui/chrome/doc_title.hpp"

#include <limits>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::chrome {

gui::AnyElement DocTitle::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement DocTitle::render(gui::Window& window, gui::App& app) {
    return doc_title_render(std::move(*this), window, app);
}

gui::AnyElement doc_title_render(DocTitle title, gui::Window&, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    auto badge = gui::div()
                     .size(gui::px(18))
                     .flex_none()
                     .rounded(4)
                     .bg(title.badge_color)
                     .flex()
                     .items_center()
                     .justify_center()
                     .text_color(palette.on_fill);
    if (auto path = gui_kit::icon_path(title.badge_icon)) std::move(badge).child(gui_kit::icon(*path, 12));
    auto row = gui::div()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(8))
                   .margin({gui::px(0), gui::px(0), gui::px(0), gui::px(4)})
                   .min_w(gui::px(0))
                   .child(std::move(badge))
                   .child(fit::FitLabel{std::nullopt, "doc-title", std::move(title.title),
                                        gui::div()
                                            .text_size(gui::px(13))
                                            .line_height(gui::px(18))
                                            .font_weight(600)
                                            .text_color(palette.text)
                                            .max_w(gui::px(260))});
    // The name keeps its room before the status: short of room, the status gives way first, hidden
    // whole (its text in a tooltip) rather than cut.
    if (title.status) {
        auto status = apply_text_preset(gui::div().shrink(1000).min_w(gui::px(0)), text_12_16_400)
                          .text_color(palette.muted);
        std::move(row).child(fit::FitLabel{std::numeric_limits<float>::max(),
                                           title.status_id.value_or(gui::ElementId("doc-status")),
                                           std::move(*title.status), std::move(status)});
    }
    return std::move(row).into_element();
}

}  // namespace ui::chrome

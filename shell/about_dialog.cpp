#include "shell/about_dialog.hpp"

#include <string>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "shell/app_info.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/logo/brand_logo.hpp"

namespace shell {
gui::AnyElement about_line(gui::App& app, std::string text, float size, int weight, const char* colour) {
    return gui::div()
        .text_size(gui::px(size))
        .font_weight(weight)
        .text_color(gui_kit::theme_color(app, colour))
        .child_text(std::move(text))
        .into_element();
}

gui_kit::DialogOptions about_dialog_content() {
    gui_kit::DialogOptions options;
    options.width = about_dialog_width;
    options.content = [](gui::Window&, gui::App& app) {
        const auto& shell = texts::current_texts<texts::ShellCatalogue>();
        return gui::div()
            .id("about")
            .flex_col()
            .items_center()
            .gap(gui::px(8))
            .child(gui::div().id("about-logo").child(ui::logo::BrandLogo{about_logo_size}))
            .child(about_line(app, std::string(shell::app().display_name), 17, 600, "foreground"))
            .child(about_line(app, texts::fill_placeholders(shell.about_version, {{"version", app_version}}),
                              12, 400, "muted.foreground"))
            .into_element();
    };
    return options;
}

void show_about_dialog(gui::Window& window, gui::App& app) {
    (void)gui_kit::open_dialog(window, app, about_dialog_content());
}

gui::AnyElement joined_label(std::string_view first, std::string_view second, bool joined) {
    std::string text = joined ? std::string(first) + ". " + std::string(second) : std::string(second);
    return gui::div().child_text(std::move(text)).into_element();
}

}  // namespace shell

#include "shell/view_operations.hpp"

#include "base/fatal.hpp"
#include "gui/div.hpp"
#include "gui/text.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "shell/app_host.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/toast.hpp"

namespace shell {

gui::AnyElement search_field(const gui::Entity<gui_kit::InputState>& input, std::string placeholder,
                             bool query_empty, std::optional<gui::AnyElement> trailing, gui::Window&,
                             gui::App& app) {
    const gui::Rgba muted = gui_kit::theme_color(app, "muted.foreground");
    auto box = gui::div().id("search-field-input").relative().grow().min_w(gui::px(0)).overflow_hidden();
    if (query_empty) {
        std::move(box).child(gui::div()
                                 .id("search-field-placeholder")
                                 .absolute()
                                 .inset(gui::px(0))
                                 .p_x(gui::px(gui_kit::input_padding_x))
                                 .flex()
                                 .flex_row()
                                 .items_center()
                                 .text_color(muted)
                                 .child_text(std::move(placeholder)));
    }
    std::move(box).child(gui_kit::TextInput("search-field-text", input).bare());
    auto row = gui::div()
                   .id("search-field")
                   .flex()
                   .flex_row()
                   .items_center()
                   .h(gui::px(32))
                   .p_x(gui::px(10))
                   .gap(gui::px(6))
                   .rounded(6)
                   .border(1)
                   .border_color(gui_kit::theme_color(app, "input.border"))
                   .bg(gui_kit::theme_color(app, "background"))
                   .child(gui_kit::icon("icons/search.svg", 16).text_color(muted))
                   .child(std::move(box));
    if (trailing) std::move(row).child(std::move(*trailing));
    return std::move(row).into_element();
}

void open_paths(std::vector<std::filesystem::path> paths, gui::WindowId window, gui::App& app) {
    const auto host = app_host(app);
    const AppContent* content = host->content();
    if (!content) return;
    std::erase_if(paths, [content](const std::filesystem::path& path) { return !content->can_open(path); });
    if (paths.empty()) {
        ui::show_toast(ui::Toast{std::string(texts::current_texts<texts::ShellCatalogue>().cannot_open_kind)},
                       app);
        return;
    }
    content->open_documents(std::move(paths), window, app);
}

bool close_prompt_window(gui::WindowId window, gui::App& app) {
    return app
        .update_window(window,
                       [](gui::Window& w, gui::App& app) {
                           if (!gui_kit::root_of(app, w.id()))
                               base::fatal("a prompt's window has the kit's root");
                           (void)gui_kit::close_top_dialog(w, app);
                           w.refresh();
                       })
        .has_value();
}

}  // namespace shell

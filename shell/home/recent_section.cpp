#include <cmath>

#include "base/utf8.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/menu.hpp"
#include "gui_kit/style.hpp"
#include "shell/app_host.hpp"
#include "shell/home/home_layout.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/home/home_sections.hpp"
#include "shell/home/recent_checks.hpp"
#include "shell/home/recent_dates.hpp"
#include "shell/home/start_actions.hpp"
#include "shell/view_operations.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/lookup.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/button.hpp"
#include "ui/components/empty.hpp"
#include "ui/components/kbd.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

using ui::components::button::Button;
using ui::components::button::OnClick;

constexpr float recent_gap = 16;

gui::AnyElement thumbnail_box(const CardThumbnail& thumbnail, const std::string& type_label, float height,
                              const ui::UiPalette& palette) {
    auto box = gui::div()
                   .w(gui::percent(100))
                   .h(gui::px(height))
                   .margin({gui::px(0), gui::px(0), gui::px(8), gui::px(0)})
                   .rounded(8)
                   .overflow_hidden()
                   .relative()
                   .child(fill_layer(palette.subtle, corners(8)))
                   .shadow(card_shadows(palette.dark))
                   .flex()
                   .items_center()
                   .justify_center();
    switch (thumbnail.kind) {
        case CardThumbnail::Kind::Cached:
            std::move(box).child(gui::img(thumbnail.picture)
                                     .size(gui::percent(100), gui::percent(100))
                                     .fit(gui::ObjectFit::Cover));
            break;
        case CardThumbnail::Kind::HostPicture:
            std::move(box)
                .p(gui::px(10))
                .child(gui::img(thumbnail.picture)
                           .size(gui::percent(100), gui::percent(100))
                           .fit(gui::ObjectFit::Contain));
            break;
        case CardThumbnail::Kind::Locked:
            std::move(box).child(gui_kit::icon("icons/lock.svg", 28).text_color(palette.faint));
            break;
        case CardThumbnail::Kind::None:
            std::move(box).child(
                gui::div()
                    .flex()
                    .flex_col()
                    .items_center()
                    .gap(gui::px(4))
                    .text_color(palette.faint)
                    .child(gui_kit::icon("icons/file-text.svg", 28))
                    .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400).child_text(type_label)));
            break;
    }
    return std::move(box).into_element();
}

CardThumbnail thumbnail_of(const HomeFrame& frame, const std::filesystem::path& path,
                           const RecentFileStatus& status) {
    const RecentThumbnail chosen = frame.content.recent_thumbnail_override(path, frame.cx.app());
    if (chosen.kind == RecentThumbnail::Kind::Picture && chosen.picture)
        return {CardThumbnail::Kind::HostPicture, chosen.picture};
    if (chosen.kind == RecentThumbnail::Kind::Locked) return {CardThumbnail::Kind::Locked, nullptr};
    return card_thumbnail(frame.screen, path, status, frame.content.thumbnail_reader(), frame.cx);
}

gui::AnyElement recent_card(const HomeFrame& frame, const std::filesystem::path& path, std::size_t number,
                            float card_width, float thumbnail_height) {
    const ui::UiPalette& palette = frame.palette;
    const RecentFileStatus status = recent_file_status(frame.screen, path, frame.cx);
    const CardThumbnail thumbnail = thumbnail_of(frame, path, status);
    const std::string name = base::utf8::sanitize(path.filename().native());
    const std::string folder = base::utf8::sanitize(path.parent_path().filename().native());
    std::optional<std::string> date;
    if (status.kind == RecentFileStatus::Kind::Present && status.modified)
        date = date_label(*status.modified, frame.screen.services.wall_clock);
    const std::string subtitle = recent_subtitle(folder, date);

    const std::string id = "recent-" + std::to_string(number);
    auto card = focusable(gui::div(), gui::ElementId(id), gui::Role::Button, name, palette, frame.window,
                          frame.cx.app())
                    .description(subtitle)
                    .flex()
                    .flex_col()
                    // Sized here: the context menu's trigger box around it does not stretch.
                    .w(gui::px(card_width))
                    .min_w(gui::px(0))
                    .tooltip(ui::components::tooltip::tip_tooltip(recent_row_tooltip(name)))
                    .child(thumbnail_box(thumbnail, file_type_label(name), thumbnail_height, palette))
                    .child(ui::apply_text_preset(gui::div(), ui::text_13_18_500)
                               .text_color(palette.text)
                               .whitespace_nowrap()
                               .text_ellipsis()
                               .overflow_hidden()
                               .child_text(name))
                    .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                               .text_color(palette.muted)
                               .child_text(subtitle));
    gui::AnyElement area = activatable(std::move(card), [path](gui::Window& window, gui::App& app) {
                               open_recent(path, window.id(), app);
                           }).into_element();
    auto shared_area = std::make_shared<gui::AnyElement>(std::move(area));
    return gui_kit::context_menu(
        "context-menu-" + id,
        [shared_area](bool, gui::Window&, gui::App&) {
            return shared_area->get() ? std::move(*shared_area) : gui::empty();
        },
        [path, services = frame.screen.services](gui::Window&, gui::App&) {
            return recent_context_menu(path, services);
        });
}

}  // namespace

gui::AnyElement recent_section(const HomeFrame& frame, const std::vector<std::filesystem::path>& shown) {
    const auto& texts = texts::HomeCatalogue::current();
    gui::App& app = frame.cx.app();
    const int columns = grid_columns(recent_columns, frame.content_width);
    const std::size_t two_rows = static_cast<std::size_t>(2 * columns);

    auto buttons = gui::div().flex().flex_row().items_center().gap(gui::px(4));
    const auto small = ui::components::button::ButtonSize::Small;
    const auto ghost = ui::components::button::ButtonVariant::Ghost;
    if (shown.size() > two_rows) {
        std::move(buttons).child(
            Button{.id = gui::ElementId("recent-all"),
                   .label = std::string(frame.screen.show_all_recent ? texts.show_fewer : texts.see_all),
                   .on_click = std::make_shared<const OnClick>(
                       [screen = frame.cx.weak_entity()](gui::Window&, gui::App& app) {
                           update_view(screen, app, [](StartScreen& s, gui::Context<StartScreen>& cx) {
                               s.show_all_recent = !s.show_all_recent;
                               cx.notify();
                           });
                       }),
                   .variant = ghost,
                   .size = small});
    }
    const auto host = app_host(app);
    if (host->keeps_recent_documents() && host->has_recent_documents(app)) {
        std::move(buttons).child(
            Button{.id = gui::ElementId("clear-recent"),
                   .label = std::string(texts::current_texts<texts::ShellCatalogue>().recent_clear),
                   .on_click = std::make_shared<const OnClick>(
                       [](gui::Window&, gui::App& app) { clear_recent_clicked(app); }),
                   .variant = ghost,
                   .size = small});
    }
    std::move(buttons).child(
        Button{.id = gui::ElementId("open-file"),
               .label = std::string(texts.open_file_button),
               .shortcut = "secondary-o",
               .on_click = std::make_shared<const OnClick>(
                   [](gui::Window& window, gui::App& app) { prompt_open_documents(window.id(), app); }),
               .size = small});

    const auto section = [&](gui::AnyElement body) {
        return titled_section(std::string(texts.home_recent_title), std::move(buttons).into_element(),
                              std::move(body), frame.palette);
    };
    if (shown.empty()) {
        const std::string body = texts::fill_placeholders(texts.recent_empty_body,
                                                          {{"keys", ui::keystroke_symbols("secondary-o")}});
        return section(gui::div()
                           .relative()
                           .rounded(12)
                           .border(1)
                           .border_color(frame.palette.border)
                           .child(ui::components::empty::EmptyState{
                               .id = gui::ElementId("recent-empty"),
                               .title = std::string(texts.recent_empty_title),
                               .body = body,
                               .icon = gui_kit::icon_index("icons/inbox.svg").value_or(0)})
                           .child(ui::components::bounds_publisher("start-recent"))
                           .into_element());
    }
    const float card_width = cell_width(frame.content_width, columns, recent_gap);
    const float thumbnail_height = std::max(card_width * 0.625f, 60.0f);
    const std::size_t count = frame.screen.show_all_recent ? shown.size() : std::min(shown.size(), two_rows);
    auto grid = card_grid(columns, recent_gap)
                    .id("start-recent-grid")
                    .child(ui::components::bounds_publisher("start-recent"));
    for (std::size_t i = 0; i < count; ++i)
        std::move(grid).child(recent_card(frame, shown[i], i, card_width, thumbnail_height));
    return section(std::move(grid).into_element());
}

}  // namespace shell::home::view

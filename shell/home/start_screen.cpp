#include "shell/home/start_screen.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "shell/app_host.hpp"
#include "shell/app_info.hpp"
#include "shell/home/home_layout.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/home/home_sections.hpp"
#include "shell/home/recent_checks.hpp"
#include "shell/home/start_actions.hpp"
#include "shell/home/welcome_sheet.hpp"
#include "shell/view_operations.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/kbd.hpp"
#include "ui/decoration.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

gui::AnyElement greeting_row(const HomeFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const std::string app_name(shell::app().display_name);
    std::string intro;
    if (auto line = frame.content.intro_line(frame.window.id(), frame.cx.app())) {
        intro = line->str();
    } else {
        intro = texts::fill_placeholders(texts.home_intro, {{"app", app_name}});
    }
    gui::App& app = frame.cx.app();
    const bool empty = frame.screen.search_input.read(app).text().empty();
    auto hint = ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                    .flex_none()
                    .text_color(frame.palette.faint)
                    .child_text(ui::keystroke_symbols("secondary-k"));
    auto field = gui::div()
                     .relative()
                     .flex()
                     .flex_col()
                     .w(gui::px(340))
                     .max_w(gui::percent(100))
                     .child(search_field(frame.screen.search_input, frame.screen.search_placeholder, empty,
                                         std::move(hint).into_element(), frame.window, app))
                     .child(ui::components::bounds_publisher("start-search"));
    return heading_row(ui::text_30_36_700, std::string(texts.home_title), std::move(intro),
                       std::move(field).into_element(), 4, frame.palette);
}

gui::AnyElement main_header(const HomeFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    if (frame.search_active || frame.screen.page == StartPage::Home) return greeting_row(frame);
    switch (frame.screen.page) {
        case StartPage::Templates:
            return page_header(std::string(texts.start_from_template), std::string(texts.templates_intro),
                               std::nullopt, frame.palette);
        case StartPage::Samples:
            return page_header(std::string(texts.try_a_sample), std::string(texts.samples_intro),
                               std::nullopt, frame.palette);
        default: {
            gui::App& app = frame.cx.app();
            const learn::LearnPanel& panel = frame.screen.learn_panel.read(app);
            if (panel.current_guide) return gui::empty();
            const std::string app_name(shell::app().display_name);
            const bool empty = panel.search_input.read(app).text().empty();
            auto field = gui::div().w(gui::px(300)).max_w(gui::percent(100)).child(
                search_field(panel.search_input, std::string(texts.learn_search_hint), empty, std::nullopt,
                             frame.window, app));
            return page_header(texts::fill_placeholders(texts.learn_title, {{"app", app_name}}),
                               std::string(texts.learn_intro), std::move(field).into_element(), frame.palette);
        }
    }
}

gui::AnyElement main_content(const HomeFrame& frame, const HomeLists& lists) {
    if (frame.search_active) return search_results(frame, lists);
    switch (frame.screen.page) {
        case StartPage::Home: {
            auto column = gui::div().flex().flex_col().child(task_section(frame, lists.tasks));
            if (auto section = new_section(frame, lists.presets))
                std::move(column).child(std::move(*section));
            std::move(column).child(recent_section(frame, lists.shown_recent));
            if (auto section = tool_section(frame)) std::move(column).child(std::move(*section));
            return std::move(column).into_element();
        }
        case StartPage::Templates:
            return templates_page(frame, lists.templates);
        case StartPage::Samples:
            return samples_page(frame, lists.samples);
        case StartPage::Learn: {
            const bool guide_open = frame.screen.learn_panel.read(frame.cx.app()).current_guide.has_value();
            return gui::div()
                .w(gui::percent(100))
                .margin({gui::px(guide_open ? 0 : 24), gui::px(0), gui::px(0), gui::px(0)})
                .child(gui::AnyView(frame.screen.learn_panel).into_element())
                .into_element();
        }
    }
    return gui::empty();
}

gui::AnyElement main_column(const HomeFrame& frame, const HomeLists& lists) {
    return gui::div()
        .id("start-main")
        .flex()
        .flex_col()
        .grow(1)
        .shrink(1)
        .basis(gui::px(0))
        .min_w(gui::px(0))
        .h(gui::percent(100))
        .overflow_y_scroll()
        .child(scroll_reset(frame.screen.content_scroll))
        .child(gui::div()
                   .id("start-content")
                   .flex_none()
                   .flex()
                   .flex_col()
                   .w(gui::percent(100))
                   .max_w(gui::px(content_max_width))
                   .m_x(gui::auto_length)
                   .padding({gui::px(36), gui::px(main_padding_x), gui::px(40), gui::px(main_padding_x)})
                   .child(main_header(frame))
                   .child(main_content(frame, lists)))
        .into_element();
}

}  // namespace

StartScreen::StartScreen(gui::Entity<gui_kit::InputState> search_input_,
                         gui::Entity<ui::components::tour::Tour> tour_, HomeServices services_, gui::App& app)
    : focus_handle(app.new_focus_handle()),
      search_input(std::move(search_input_)),
      search_placeholder(choose_search_placeholder(app)),
      learn_panel(app.new_entity<learn::LearnPanel>([](gui::Context<learn::LearnPanel>& cx) {
          learn::LearnPanel panel(cx);
          panel.embedded = true;
          return panel;
      })),
      tour(std::move(tour_)),
      services(std::move(services_)) {}

gui::AnyElement StartScreen::render(gui::Window& window, gui::Context<StartScreen>& cx) {
    return render_start_screen(*this, window, cx);
}

std::string choose_search_placeholder(gui::App& app) {
    const auto& texts = texts::HomeCatalogue::current();
    const auto host = app_host(app);
    const AppContent* content = host->content();
    if (!content || !content->presets().empty() || !content->templates().empty())
        return std::string(texts.search_hint);
    return std::string(texts.search_hint_no_templates);
}

bool search_active(const StartScreen& screen, gui::App& app) {
    return !blank(screen.search_input.read(app).text());
}

gui::AnyElement render_start_screen(StartScreen& screen, gui::Window& window, gui::Context<StartScreen>& cx) {
    gui::App& app = cx.app();
    const auto host = app_host(app);
    const AppContent* content = host->content();
    if (!content) return gui::empty();
    const ui::UiPalette& palette = ui::ui_palette(app);
    const HomeFrame frame{screen,
                          window,
                          cx,
                          *content,
                          palette,
                          content_width(*screen.measured_width),
                          accent_rgba(content->accent_color()),
                          search_active(screen, app)};
    // The panel is drawn later in this frame with the new width; no redraw of its own.
    (void)screen.learn_panel.update(app, [width = frame.content_width](learn::LearnPanel& panel,
                                                                       gui::Context<learn::LearnPanel>&) {
        panel.available_width = width;
    });
    HomeLists lists{content->tasks(),   content->presets(),  content->templates(),
                    content->samples(), content->articles(), {}};
    lists.shown_recent = shown_recent_documents(screen, content->recent_documents(app), cx);

    const auto weak = cx.weak_entity();
    const gui::WindowId window_id = window.id();
    return gui::div()
        .id("start-screen")
        .track_focus(screen.focus_handle)
        .key_context("StartScreen")
        .relative()
        .size_full()
        .flex()
        .flex_row()
        .bg(palette.surface)
        .text_color(palette.text)
        .on_key_down([weak](const gui::KeyDownEvent& event, gui::Window& window, gui::App& app) {
            update_view(weak, app, [&](StartScreen& screen, gui::Context<StartScreen>& cx) {
                start_screen_key_down(screen, event, window, cx);
            });
        })
        // Outside files arrive only at the drop, so there is no drag-over outline to draw.
        .child(ui::paint_hook([window_id](gui::Window& window, gui::App&) {
            window.on_file_drop([window_id](const gui::FileDropEvent& event, gui::Window&, gui::App& app) {
                start_screen_drop(event.paths, window_id, app);
            });
        }))
        .child(record_width(screen.measured_width, weak))
        .child(navigation_column(frame, lists))
        .child(main_column(frame, lists))
        .child(welcome_overlay(screen, window, cx))
        .child(gui::AnyView(screen.tour).into_element())
        .into_element();
}

}  // namespace shell::home::view

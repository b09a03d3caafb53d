#include "shell/home/home_sections.hpp"

#include "gui/div.hpp"
#include "shell/home/home_layout.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/view_operations.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/lookup.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/button.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

using ui::components::button::Button;
using ui::components::button::OnClick;

constexpr std::size_t tasks_at_first = 8;

gui::AnyElement task_card(const StartCard& task, const HomeFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const ui::UiPalette& palette = frame.palette;
    auto card = focusable(gui::div(), gui::ElementId("task-" + task.id.str()), gui::Role::Button,
                          task.title.str(), palette, frame.window, frame.cx.app())
                    .description(task.detail.str())
                    .flex()
                    .flex_col()
                    .min_w(gui::px(0))
                    .padding({gui::px(10), gui::px(10), gui::px(14), gui::px(10)})
                    .rounded(16)
                    .bg(palette.card)
                    .shadow(card_shadows(palette.dark))
                    .hover(gui::style().shadow(card_hover_shadows(palette.dark)))
                    .tooltip(ui::components::tooltip::tip_tooltip(
                        {.title = task.title.str(),
                         .description = task.detail.str() + " " + std::string(texts.task_card_hint)}))
                    .child(gui::div()
                               .padding({gui::px(4), gui::px(4), gui::px(12), gui::px(4)})
                               .child(icon_tile(frame.accent, task.icon, 48, 24, palette)))
                    .child(ui::apply_text_preset(gui::div(), ui::text_14_19_600)
                               .p_x(gui::px(4))
                               .text_color(palette.text)
                               .child_text(task.title.str()))
                    .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                               .padding({gui::px(2), gui::px(4), gui::px(0), gui::px(4)})
                               .text_color(palette.muted)
                               .child_text(task.detail.str()));
    return activatable(std::move(card),
                       [action = task.action](gui::Window& window, gui::App& app) {
                           if (action) (*action)(window.id(), app);
                       })
        .into_element();
}

gui::AnyElement toggle_button(std::string id, bool expanded, bool StartScreen::*flag,
                              const HomeFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    return Button{.id = gui::ElementId(std::move(id)),
                  .label = std::string(expanded ? texts.show_fewer : texts.see_all),
                  .on_click = std::make_shared<const OnClick>(
                      [screen = frame.cx.weak_entity(), flag](gui::Window&, gui::App& app) {
                          update_view(screen, app, [&](StartScreen& s, gui::Context<StartScreen>& cx) {
                              s.*flag = !(s.*flag);
                              cx.notify();
                          });
                      }),
                  .variant = ui::components::button::ButtonVariant::Ghost,
                  .size = ui::components::button::ButtonSize::Small}
        .into_element();
}

}  // namespace

gui::AnyElement task_section(const HomeFrame& frame, const std::vector<StartCard>& tasks) {
    const auto& texts = texts::HomeCatalogue::current();
    std::optional<gui::AnyElement> trailing;
    if (tasks.size() > tasks_at_first)
        trailing = toggle_button("see-all", frame.screen.show_all_tasks, &StartScreen::show_all_tasks, frame);
    const std::size_t shown =
        frame.screen.show_all_tasks ? tasks.size() : std::min(tasks.size(), tasks_at_first);
    auto grid = card_grid(grid_columns(task_columns, frame.content_width), 16)
                    .id("start-tasks-grid")
                    .child(ui::components::bounds_publisher("start-tasks"));
    for (std::size_t i = 0; i < shown; ++i) std::move(grid).child(task_card(tasks[i], frame));
    return titled_section(std::string(texts.tasks_title), std::move(trailing), std::move(grid).into_element(),
                          frame.palette);
}

std::optional<gui::AnyElement> new_section(const HomeFrame& frame, const std::vector<StartCard>& presets) {
    const WindowAction custom = frame.content.custom_size_action();
    if (presets.empty() && !custom) return std::nullopt;
    const auto& texts = texts::HomeCatalogue::current();
    auto grid = card_grid(grid_columns(new_columns, frame.content_width), 12)
                    .id("start-new-grid")
                    .child(ui::components::bounds_publisher("start-new"));
    for (const StartCard& preset : presets) {
        std::move(grid).child(
            list_card({preset.id.str(), preset.title.str(), preset.detail.str(), preset.icon, preset.action},
                      "preset-", frame.palette, frame.window, frame.cx.app()));
    }
    if (custom) {
        const auto detail = frame.content.custom_size_detail();
        std::move(grid).child(
            list_card({"custom", std::string(texts.preset_custom),
                       detail ? detail->str() : std::string(texts.preset_any_size), "icons/plus.svg", custom},
                      "preset-", frame.palette, frame.window, frame.cx.app()));
    }
    return titled_section(std::string(texts.new_title), std::nullopt, std::move(grid).into_element(),
                          frame.palette);
}

std::optional<gui::AnyElement> tool_section(const HomeFrame& frame) {
    const std::vector<StartCard> tools = frame.content.extra_start_cards();
    if (tools.empty()) return std::nullopt;
    const auto& shell_texts = texts::current_texts<texts::ShellCatalogue>();
    auto grid = card_grid(grid_columns(tool_columns, frame.content_width), 12)
                    .margin({gui::px(0), gui::px(0), gui::px(16), gui::px(0)});
    for (const StartCard& tool : tools) {
        std::move(grid).child(list_card(
            {tool.id.str(), tool.title.str(), tool.detail.str(), tool.icon, tool.action, tool.detail.str()},
            "tool-", frame.palette, frame.window, frame.cx.app()));
    }
    return titled_section(std::string(shell_texts.tools_title), std::nullopt, std::move(grid).into_element(),
                          frame.palette);
}

}  // namespace shell::home::view

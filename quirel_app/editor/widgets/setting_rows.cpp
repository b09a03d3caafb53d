#include "quirel_app/editor/widgets/setting_rows.hpp"

#include <cmath>
#include <memory>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/sheet_rows.hpp"

namespace quirel_app::editor::widgets {
namespace {

constexpr double size_slack = 0.5;

bool near(double a, double b) {
    return std::abs(a - b) < size_slack;
}

// A field of the row at `position` whose commits go to `on_change` with that position.
NumChange bound_number(NumberAction on_change, std::size_t position) {
    return [on_change = std::move(on_change), position](double value, gui::Window& w, gui::App& a) {
        if (on_change) on_change(position, value, w, a);
    };
}

}  // namespace

bool same_page_size(PageSize preset, PageSize sheet) {
    return (near(preset.width, sheet.width) && near(preset.height, sheet.height)) ||
           (near(preset.width, sheet.height) && near(preset.height, sheet.width));
}

gui::AnyElement new_size_row(std::string_view name, PageSize preset, std::size_t position, PageSize sheet,
                             doc_format::Units unit, RowAction on_choose, gui::App& app) {
    const bool selected = same_page_size(preset, sheet);
    return gui::div()
        .id(indexed_id("new-size", static_cast<std::int64_t>(position)))
        .role(gui::Role::Button)
        .label(std::string(name))
        .selected(selected)
        .flex_col()
        .p(gui::px(8))
        .rounded(8)
        .border(1)
        .border_color(gui_kit::theme_color(app, selected ? "primary.background" : "border"))
        .cursor_pointer()
        .hover(gui::style().bg(gui_kit::theme_color(app, "foreground").scale_alpha(0.04f)))
        .on_click(row_click(std::move(on_choose), position))
        .child(gui::div().text_size(gui::px(13)).font_weight(500).child_text(std::string(name)))
        .child(gui::div()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(format_size_in_units(unit, preset.width, preset.height)))
        .into_element();
}

gui::AnyElement toc_level_row(const TocEntry& entry, std::size_t position, TocLevelAction on_level,
                              gui::App& app) {
    const auto listener =
        std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
            [on_level = std::move(on_level), position](const std::uint8_t& level, gui::Window& w,
                                                       gui::App& a) {
                if (on_level) on_level(position, level, w, a);
            });
    const std::string prefix =
        std::string(option_set(OptionSet::toc_level).prefix) + std::to_string(position);
    return gui::div()
        .flex_col()
        .gap(gui::px(4))
        .child(gui::div().text_size(gui::px(13)).child_text(style_display_name(entry.style_id, entry.name)))
        .child(option_group(app, option_items<std::uint8_t>(OptionSet::toc_level), entry.level, listener,
                            prefix, option_colors(app)))
        .into_element();
}

gui::AnyElement numbers_row(const NumberSetting& setting, std::size_t position, double value,
                            NumberAction on_change, gui::App& app) {
    return labeled_num_row(setting.label,
                           NumField{.value = value,
                                    .id = "numbers-" + std::to_string(position),
                                    .suffix = setting.suffix,
                                    .prefix = setting.prefix,
                                    .on_change = bound_number(std::move(on_change), position),
                                    .decimals = setting.decimals,
                                    .focus_on_open = setting.focus_on_open},
                           app);
}

std::optional<gui::AnyElement> template_pages_row(std::size_t index, std::uint8_t mode,
                                                  const std::array<double, 2>& numbers,
                                                  NumberAction on_change, gui::App& app) {
    if (index >= numbers.size()) return std::nullopt;
    const auto& texts = texts::current_texts<texts::SheetRowsTexts>();
    const std::string_view labels[2][2] = {{texts.sheet_row_from_page, texts.sheet_row_to_page},
                                           {texts.sheet_row_how_many, texts.sheet_row_after_page}};
    return labeled_num_row(std::string(labels[mode == 0 ? 0 : 1][index]),
                           NumField{.value = numbers[index],
                                    .id = "template-pages-" + std::to_string(index),
                                    .on_change = bound_number(std::move(on_change), index),
                                    .decimals = 0},
                           app);
}

}  // namespace quirel_app::editor::widgets

#include "quirel_app/editor/widgets/option_list.hpp"

#include "gui/div.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"

namespace quirel_app::editor::widgets {

gui::AnyElement option_list(std::shared_ptr<SwatchSlots> sheet, std::size_t slot, std::string_view prefix,
                            std::span<const SwatchEntry> swatches, gui::App& app) {
    if (slot >= swatch_slot_count) slot = 0;
    const auto current = sheet->swatch_slot(slot, app);
    const auto choose = [sheet, slot](std::optional<std::uint64_t> swatch) {
        return [sheet, slot, swatch](const gui::ClickEvent&, gui::Window& w, gui::App& a) {
            sheet->set_swatch_slot(slot, swatch, w, a);
        };
    };
    auto row = gui::div().flex_row().flex_wrap().gap(gui::px(4));
    std::move(row).child(swatch_chip(gui::ElementId(std::string(prefix) + "-none"), std::nullopt, 20,
                                     !current.has_value(), app)
                             .on_click(choose(std::nullopt)));
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const auto& swatch = swatches[i];
        std::move(row).child(
            swatch_chip(indexed_id(prefix, static_cast<std::int64_t>(i)), swatch.color, 20,
                        current == swatch.id, app)
                .on_click(choose(swatch.id))
                .tooltip([name = swatch.name](gui::Window&, gui::App& a) { return text_tooltip(a, name); }));
    }
    return std::move(row).into_element();
}

}  // namespace quirel_app::editor::widgets

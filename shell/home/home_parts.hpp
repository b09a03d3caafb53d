#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/color.hpp"
#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/events.hpp"
#include "gui/style.hpp"
#include "gui/window.hpp"
#include "shell/app_content.hpp"
#include "shell/view_activation.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {

using shell::activatable;
using shell::card_hover_shadows;
using shell::card_shadows;
using shell::focusable;
using shell::is_activation_key;

gui::Rgba accent_rgba(const AccentColor& color);

// A fill painted under a box's children without a hitbox, so that a press on it still reaches the
// clickable card around it. The box must be positioned.
gui::AnyElement fill_layer(gui::Rgba color, gui::Corners<float> radii);

inline gui::Corners<float> corners(float radius) {
    return {radius, radius, radius, radius};
}

// "icons/{name}.svg" for a name of the kit's set; a full path stays as it is.
std::string icon_file(std::string_view name);

gui::AnyElement section_header(std::string title, std::optional<gui::AnyElement> trailing,
                               const ui::UiPalette& palette);
// A Home section: its header above the body.
gui::AnyElement titled_section(std::string title, std::optional<gui::AnyElement> trailing,
                               gui::AnyElement body, const ui::UiPalette& palette);
// A title in `title_style` with the intro under it, and the trailing element at the right, which
// wraps below when the row is too narrow for both.
gui::AnyElement heading_row(const ui::TextPreset& title_style, std::string title, std::string intro,
                            std::optional<gui::AnyElement> trailing, float bottom_margin,
                            const ui::UiPalette& palette);
gui::AnyElement page_header(std::string title, std::string intro, std::optional<gui::AnyElement> trailing,
                            const ui::UiPalette& palette);
// A square of `side` in `color` with the icon in the on-accent colour; radius 12 from side 40 up.
gui::AnyElement icon_tile(gui::Rgba color, std::string_view icon, float side, float icon_size,
                          const ui::UiPalette& palette);

// A card of the New row and the tool groups: an icon chip, the title and the subtitle.
struct ListCardRecord {
    std::string id;
    std::string title;
    std::string subtitle;
    std::string_view icon;
    WindowAction action;
    std::optional<std::string> tooltip_body = std::nullopt;  // tool cards
};

gui::AnyElement list_card(const ListCardRecord& card, std::string_view prefix, const ui::UiPalette& palette,
                          gui::Window& window, gui::App& app);

// A column that takes its share of a row's free width from a basis of 0 and may shrink to nothing.
gui::Div fill_column(float gap);

// A grid of `columns` with a gap, positioned so that an anchor layer can cover it.
gui::Div card_grid(int columns, float gap);

// Copies of the cards of `first` followed by those of `second`; texts and actions are shared.
std::vector<StartCard> combine_content_items(const std::vector<StartCard>& first,
                                             const std::vector<StartCard>& second);

}  // namespace shell::home::view

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor::widgets {

// The card of a text tooltip: a bold title with an optional badge (a shortcut, say) beside it and an
// optional description line below.
gui::AnyElement text_tooltip(gui::App& app, std::string title,
                             std::optional<std::string> badge = std::nullopt,
                             std::optional<std::string> description = std::nullopt);

// The character as a prefix for a new page template, or nothing when a template already has exactly it.
std::optional<std::string> char_if_not_listed(std::span<const layout::model::Master> templates,
                                              char character);

}  // namespace quirel_app::editor::widgets

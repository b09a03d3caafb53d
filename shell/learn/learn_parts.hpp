#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/scene.hpp"
#include "gui/window.hpp"
#include "shell/app_content.hpp"
#include "shell/learn/learn_panel.hpp"
#include "ui/palette.hpp"

namespace shell::learn {

// What every element builder of one render reads.
struct LearnFrame {
    LearnPanel& panel;
    gui::WeakEntity<LearnPanel> handle;
    gui::Window& window;
    gui::App& app;
    const ui::UiPalette& palette;
    const std::vector<Article>& guides;  // grouped
};

// The picture area of a card or tile, without its size; the book icon stands in for a picture.
gui::Div guide_picture_box(const std::shared_ptr<const gui::Image>& picture, const ui::UiPalette& palette);

// Makes the child the focusable element of the guide that opens it when activated; its focus is
// kept under "learn-{guide id}" whatever the element's id.
gui::AnyElement guide_element(gui::Div child, const gui::ElementId& id, const Article& guide,
                              const LearnFrame& frame);
// With the element id "learn-{guide id}".
gui::AnyElement guide_element(gui::Div child, const Article& guide, const LearnFrame& frame);

gui::AnyElement guide_card(const Article& guide, bool narrow, const LearnFrame& frame);
gui::AnyElement guide_tile(const Article& guide, std::size_t position, float picture_height,
                           const LearnFrame& frame);

gui::AnyElement learn_section_header(bool first, std::string title, std::optional<gui::AnyElement> trailing,
                                     const ui::UiPalette& palette);

gui::AnyElement list_page(const LearnFrame& frame);
gui::AnyElement guide_view(const Article& guide, std::size_t position, const LearnFrame& frame);

// The guide's blocks one under the other.
gui::AnyElement guide_body(const std::vector<ArticleBlock>& blocks, const ui::UiPalette& palette);

enum class NavDirection { Previous, Next };
gui::AnyElement guide_nav_card(std::string id, std::string label, const Article& target,
                               NavDirection direction, const LearnFrame& frame);

// The chip colour of key labels and the note box's colours.
gui::Rgba chip_color(const ui::UiPalette& palette);

}  // namespace shell::learn

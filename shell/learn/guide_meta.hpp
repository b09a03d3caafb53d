#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui_kit/icons.hpp"
#include "shell/app_content.hpp"
#include "ui/palette.hpp"

namespace shell::learn {

struct GuideMetaItem {
    gui_kit::IconIndex icon = 0;
    std::string label;
};

// Words of the summary and the block texts as stored, markup included.
std::uint32_t guide_word_count(const Article& guide);
// 160 words a minute, rounded up, at least one.
std::uint32_t guide_minutes(const Article& guide);
std::uint32_t guide_step_count(const Article& guide);

// The reading time, and the step count when there are steps.
std::vector<GuideMetaItem> guide_meta(const Article& guide);
gui::AnyElement guide_meta_item(const GuideMetaItem& item, const ui::UiPalette& palette);
gui::AnyElement guide_meta_row(const std::vector<GuideMetaItem>& items, bool read,
                               const ui::UiPalette& palette);

}  // namespace shell::learn

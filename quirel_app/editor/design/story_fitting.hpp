#pragma once

#include <cstddef>
#include <string_view>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/design/editor_closures.hpp"

// The text area's buttons for a story whose text does not fit.
namespace quirel_app::editor::design {

inline constexpr std::size_t kMostShrinkPasses = 12;
inline constexpr float kShrinkFactor = 0.95f;
inline constexpr float kSmallestShrunkSize = 4.0f;

// Makes the story's type (and set leadings) 5 % smaller, pass after pass, until it fits or 12 passes
// are spent; the number of passes that changed it.
std::size_t shrink_story_to_fit(layout::compose::LayoutContext& context, std::string_view display_name,
                                layout::model::Document& document, layout::model::Id story);

// Sets the story's last frame to grow with its text and makes its bounds as tall as the text it then
// holds (never shorter), so its outline and handles hold every line; false when the story has no
// text frame last.
bool grow_last_frame(layout::compose::LayoutContext& context, std::string_view display_name,
                     layout::model::Document& document, layout::model::Id story);

// "fits-grow": the story's last frame grows with its text; one "Taller frame" step.
Select on_fits_grow(gui::WeakEntity<Editor> editor, layout::model::Id story);
// "fits-shrink": what the passes made smaller is one "Smaller text" step, even when it still does not fit.
Select on_fits_shrink(gui::WeakEntity<Editor> editor, layout::model::Id story);

}  // namespace quirel_app::editor::design

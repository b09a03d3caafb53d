#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/item.hpp"

namespace quirel_app::editor {

// The part of a look that a chosen colour goes to; the codes are those the colour chooser carries.
enum class PaintTarget : std::uint8_t {
    GradientFrom = 0,
    GradientTo = 1,
    Fill = 2,
    Stroke = 3,
    ShadowColour = 5
};

inline constexpr std::uint64_t kPaperSwatch = 0;
inline constexpr std::uint64_t kBlackSwatch = 1;

// The shadow an item gets when a change needs one it does not have: on, 4 pt across and down, 6 pt soft.
layout::model::Shadow default_shadow();

// Puts the paint into one part of the look.
void copy_appearance_part(PaintTarget target, layout::model::Appearance& appearance,
                          layout::model::Paint paint);

// Unsets every own value that the style sets, so the style's shows; the wrap always stays.
void clear_set_props(layout::model::Appearance& appearance, const layout::model::Appearance& style);

// Links the items (group members, not groups) to the object style; nothing when no style has the id.
void apply_object_style(layout::model::Document& document, std::span<const layout::model::Id> ids,
                        std::string_view style_id);

// The item's effective look with every setting set: an absent shadow as an off one, an absent fade as
// an off one from 0 to 1; the inset only for a text frame, the wrap never.
layout::model::Appearance written_out_appearance(
    const layout::model::StyleList<layout::model::ObjectStyle>& styles, const layout::model::Item& item);

// Items of the style get its resolved look as their own values and lose the link, inside groups too.
void detach_style_in_groups(std::vector<layout::model::Item>& items, std::string_view style_id,
                            const layout::model::Document& before);

// A paint as a gradient (true) or a solid paint (false).
layout::model::Paint switch_paint_kind(const layout::model::Paint& paint, bool gradient);

// A paragraph or character style's shown name: the localized one for the built-in ids.
std::string style_display_name(std::string_view id, std::string_view stored_name);

}  // namespace quirel_app::editor

#include "gui/text.hpp"

#include <algorithm>
#include <cmath>

#include "gui/window.hpp"

namespace gui {

// Text no wider than the width lays out as it does unwrapped, whatever the width: flex layout asks
// at several widths, and most UI text fits all of them.
const std::shared_ptr<const TextLayout>& Text::Measured::at(std::optional<float> at_width, TextSystem& system,
                                                            const std::string& content,
                                                            const TextStyle& style, float rem) {
    if (!unwrapped) unwrapped = system.shared_layout(content, style, std::nullopt, rem);
    // A width the layout worked out from the text's own comes back a rounding error short of it.
    if (!at_width || unwrapped->size.width <= *at_width + 0.01f) return unwrapped;
    for (const AtWidth& kept : widths) {
        if (kept.layout && std::fabs(kept.width - *at_width) <= 0.01f) return kept.layout;
    }
    AtWidth& slot = widths[next];
    next = (next + 1) % widths.size();
    slot = {*at_width, system.shared_layout(content, style, at_width, rem)};
    return slot.layout;
}

LayoutId Text::request_layout(Window& window, App& app) {
    style_ = window.text_style();
    rem_ = window.rem_size();
    measured_ = {};
    system_ = &app.text_system();
    // Only `this` is captured, so the callback needs no allocation of its own; the layout engine
    // drops it before the element goes away.
    return window.request_measured_layout(
        LayoutStyle{}, [this](std::optional<float> known_width, std::optional<float>,
                              std::optional<float> available_width, std::optional<float>) {
            return measured_
                .at(known_width ? known_width : available_width, *system_, content_, style_, rem_)
                ->size;
        });
}

void Text::prepaint(Bounds bounds, Window&, App& app) {
    bounds_ = bounds;
    // The final width may differ from the last one measured.
    painted_ = measured_.at(bounds.size.width, app.text_system(), content_, style_, rem_);
}

void Text::paint(Window& window, App&) {
    FrameNode node;
    node.text = content_;
    node.bounds = bounds_;
    node.global_id = window.global_id();
    window.push_frame_node(std::move(node));
    window.pop_frame_node();

    if (!painted_) return;
    const Rgba color = window.text_style().color;
    const TextLayout& layout = *painted_;
    for (const auto& line : layout.lines) {
        // Glyphs may reach a little past the line box: accents, descenders, italics.
        const float reach = style_.size;
        const Bounds line_box{
            {bounds_.origin.x - reach, bounds_.origin.y + line.y - reach},
            {std::max(bounds_.size.width, line.shaped.width) + 2 * reach, layout.line_height + 2 * reach}};
        if (window.clipped_away(line_box)) continue;
        float x = bounds_.origin.x;
        if (style_.align == TextAlign::Center) x += (bounds_.size.width - line.shaped.width) / 2;
        if (style_.align == TextAlign::Right) x += bounds_.size.width - line.shaped.width;
        const float glyph_height = line.shaped.ascent + line.shaped.descent;
        const float baseline =
            bounds_.origin.y + line.y + (layout.line_height - glyph_height) / 2 + line.shaped.ascent;
        for (const auto& run : line.shaped.runs) {
            window.paint_primitive(TextRun{run.face,
                                           style_.size,
                                           {x, baseline},
                                           color,
                                           std::shared_ptr<const std::vector<Glyph>>(painted_, &run.glyphs)});
        }
        if (style_.underline) {
            const float thickness = std::max(1.0f, style_.size / 14);
            window.paint_primitive(
                Underline{{x, baseline + style_.size * 0.12f}, line.shaped.width, thickness, color});
        }
    }
}

}  // namespace gui

#include "gui/text.hpp"

#include <cmath>

#include "gui/window.hpp"

namespace gui {

LayoutId Text::request_layout(Window& window, App& app) {
    style_ = window.text_style();
    rem_ = window.rem_size();
    measured_ = std::make_shared<Measured>();
    TextSystem* system = &app.text_system();
    auto measured = measured_;
    const std::string* content = &content_;
    const TextStyle* style = &style_;
    const float rem = rem_;
    return window.request_measured_layout(
        LayoutStyle{},
        [system, measured, content, style, rem](std::optional<float> known_width, std::optional<float>,
                                                std::optional<float> available_width, std::optional<float>) {
            const std::optional<float> width = known_width ? known_width : available_width;
            if (!measured->valid || measured->width.has_value() != width.has_value() ||
                (width && std::fabs(*measured->width - *width) > 0.01f)) {
                measured->layout = system->layout(*content, *style, width, rem);
                measured->width = width;
                measured->valid = true;
            }
            return measured->layout.size;
        });
}

void Text::prepaint(Bounds bounds, Window& window, App& app) {
    bounds_ = bounds;
    // The final width may differ from the last one measured.
    if (!measured_->valid || !measured_->width || std::fabs(*measured_->width - bounds.size.width) > 0.01f) {
        measured_->layout = app.text_system().layout(content_, style_, bounds.size.width, rem_);
        measured_->width = bounds.size.width;
        measured_->valid = true;
    }
    (void)window;
}

void Text::paint(Window& window, App&) {
    FrameNode node;
    node.text = content_;
    node.bounds = bounds_;
    node.global_id = window.global_id();
    window.push_frame_node(std::move(node));
    window.pop_frame_node();

    const Rgba color = window.text_style().color;
    const TextLayout& layout = measured_->layout;
    for (const auto& line : layout.lines) {
        float x = bounds_.origin.x;
        if (style_.align == TextAlign::Center) x += (bounds_.size.width - line.shaped.width) / 2;
        if (style_.align == TextAlign::Right) x += bounds_.size.width - line.shaped.width;
        const float glyph_height = line.shaped.ascent + line.shaped.descent;
        const float baseline =
            bounds_.origin.y + line.y + (layout.line_height - glyph_height) / 2 + line.shaped.ascent;
        for (const auto& run : line.shaped.runs) {
            window.paint_primitive(TextRun{run.face, style_.size, {x, baseline}, color, run.glyphs});
        }
        if (style_.underline) {
            const float thickness = std::max(1.0f, style_.size / 14);
            window.paint_primitive(
                Underline{{x, baseline + style_.size * 0.12f}, line.shaped.width, thickness, color});
        }
    }
}

}  // namespace gui

#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "gui/app.hpp"
#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui/window.hpp"

namespace quirel_app::editor::window::testing {

// The one-line texts under the element `root` of the last frame that were drawn shortened (fewer
// glyphs than the whole text, the "…" in place of the rest) or that are wider than their box in the
// interface's font, so spill out of it or are clipped. A wrapped text (two lines or more) is left out.
// The width is that of the regular weight, the narrowest one, so a text listed is too wide whatever
// its weight.
inline std::vector<std::string> cut_texts(const gui::Window& window, gui::App& app, std::string_view root) {
    const auto& nodes = window.frame_record().nodes;
    const gui::FrameNode* top = window.frame_record().find(root);
    if (!top) return {};
    const int top_index = static_cast<int>(top - nodes.data());
    std::vector<std::string> cut;
    for (std::size_t i = static_cast<std::size_t>(top_index); i < nodes.size(); ++i) {
        const gui::FrameNode& n = nodes[i];
        if (n.text.empty()) continue;
        int up = static_cast<int>(i);
        while (up != -1 && up != top_index) up = nodes[static_cast<std::size_t>(up)].parent;
        if (up != top_index) continue;
        // The runs drawn in the box; a box with nothing drawn is hidden or clipped away.
        float size = 0;
        std::size_t drawn = 0;
        for (const auto& primitive : window.scene().primitives) {
            const auto* run = std::get_if<gui::TextRun>(&primitive);
            if (!run || run->origin.x < n.bounds.left() - 1 || run->origin.x > n.bounds.right() + 1 ||
                run->origin.y < n.bounds.top() || run->origin.y > n.bounds.bottom() + 1)
                continue;
            size = run->size;
            drawn += run->glyphs->size();
        }
        if (size == 0 || n.bounds.size.height > size * 2) continue;
        const gui::Font regular{gui::interface_font_families(), 400, false};
        const gui::ShapedLine whole = app.text_system().shape_line(n.text, regular, size);
        std::size_t glyphs = 0;
        for (const auto& run : whole.runs) glyphs += run.glyphs.size();
        if (drawn < glyphs || whole.width > n.bounds.size.width + 0.5f)
            cut.push_back(fmt::format("{} \"{}\" {:.1f} in {:.1f}", n.global_id, n.text, whole.width,
                                      n.bounds.size.width));
    }
    return cut;
}

}  // namespace quirel_app::editor::window::testing

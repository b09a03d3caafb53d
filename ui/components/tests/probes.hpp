#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/scene.hpp"
#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui/window.hpp"
#include "gui_kit/popover.hpp"

namespace ui::components::testing {

// The text runs drawn with their origin inside `box`, in paint order.
inline std::vector<const gui::TextRun*> runs_in(const gui::Scene& scene, gui::Bounds box) {
    std::vector<const gui::TextRun*> runs;
    for (const auto& p : scene.primitives) {
        if (const auto* run = std::get_if<gui::TextRun>(&p); run && box.contains(run->origin))
            runs.push_back(run);
    }
    return runs;
}

// Whether the run's last glyph is the ellipsis a cut label ends in.
inline bool ends_in_ellipsis(const gui::TextRun& run, gui::App& app) {
    const gui::ShapedLine shaped =
        app.text_system().shape_line("\xE2\x80\xA6", gui::Font{gui::interface_font_families(), 500}, run.size);
    if (!run.glyphs || run.glyphs->empty() || shaped.runs.empty() || shaped.runs.back().glyphs.empty())
        return false;
    return run.glyphs->back().id == shaped.runs.back().glyphs.back().id;
}

// The open state of the popover `id` drawn in the last frame, found beside its trigger; none when
// its trigger was not drawn.
inline std::shared_ptr<gui_kit::Popover::State> popover_state(gui::Window& window, std::string_view id) {
    const std::string trigger = std::string(id) + "-trigger";
    const gui::FrameNode* node = window.frame_record().find(trigger);
    if (!node || !node->global_id.ends_with(trigger)) return nullptr;
    const std::string path =
        node->global_id.substr(0, node->global_id.size() - trigger.size()) + std::string(id) + "-state";
    return window.element_state<gui_kit::Popover::State>(path, [] { return gui_kit::Popover::State{}; });
}

}  // namespace ui::components::testing

#pragma once

#include <algorithm>
#include <optional>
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

// A text run of the last frame with the clip it was drawn in.
struct DrawnRun {
    const gui::TextRun* run;
    gui::Bounds clip;
};

// The text runs of the last frame that are seen: a run whose start an opaque box drawn later covers
// (the window under a sheet) is left out, so that its end beside the box is not taken for the text of
// what is drawn there.
inline std::vector<DrawnRun> drawn_runs(const gui::Window& window) {
    std::vector<DrawnRun> runs;
    std::vector<gui::Bounds> clips{{{-1e6f, -1e6f}, {2e6f, 2e6f}}};
    for (const auto& primitive : window.scene().primitives) {
        if (const auto* push = std::get_if<gui::PushClip>(&primitive)) {
            clips.push_back(clips.back().intersect(push->bounds));
        } else if (std::holds_alternative<gui::PopClip>(primitive)) {
            if (clips.size() > 1) clips.pop_back();
        } else if (const auto* run = std::get_if<gui::TextRun>(&primitive)) {
            if (!run->glyphs->empty()) runs.push_back({run, clips.back()});
        } else if (const auto* quad = std::get_if<gui::Quad>(&primitive)) {
            const auto* fill = quad->background ? std::get_if<gui::Rgba>(&*quad->background) : nullptr;
            if (!fill || fill->a < 1) continue;
            const gui::Bounds cover = quad->bounds.intersect(clips.back());
            std::erase_if(runs, [&](const DrawnRun& d) {
                const gui::Point at = d.run->origin;
                return at.x >= cover.left() && at.x <= cover.right() &&
                       at.y - d.run->size * 0.7f >= cover.top() && at.y <= cover.bottom();
            });
        }
    }
    return runs;
}

// What a text element drew: where, how many glyphs, and whether a clip took part of it away.
struct DrawnText {
    std::size_t node = 0;
    gui::Bounds area;  // the visible part
    std::size_t glyphs = 0;
    std::size_t whole_glyphs = 0;
    float whole_width = 0;
    bool one_line = false;
    bool clipped = false;
    std::size_t lines = 0;
};

inline bool intersects(const gui::Bounds& a, const gui::Bounds& b, float by = 1.0f) {
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left()) > by &&
           std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > by;
}

inline gui::Bounds unite(const gui::Bounds& a, const gui::Bounds& b) {
    const float l = std::min(a.left(), b.left());
    const float t = std::min(a.top(), b.top());
    return {{l, t}, {std::max(a.right(), b.right()) - l, std::max(a.bottom(), b.bottom()) - t}};
}

inline bool under(const std::vector<gui::FrameNode>& nodes, std::size_t node, std::size_t top) {
    int up = static_cast<int>(node);
    while (up != -1 && up != static_cast<int>(top)) up = nodes[static_cast<std::size_t>(up)].parent;
    return up == static_cast<int>(top);
}

// Whether `text` drawn with `glyphs` glyphs (the "…" among them) was shortened after a whole word.
inline bool shortened_at_a_word(gui::App& app, std::string_view text, const gui::Font& font, float size,
                                std::size_t glyphs) {
    for (std::size_t space = text.find(' '); space != std::string_view::npos;
         space = text.find(' ', space + 1)) {
        std::size_t count = 0;
        for (const auto& run : app.text_system().shape_line(text.substr(0, space), font, size).runs)
            count += run.glyphs.size();
        if (count + 1 == glyphs) return true;
    }
    return false;
}

// The texts under the element `root` of the last frame that a user cannot read whole, judged by what
// was drawn: shortened (fewer glyphs than the whole text, the "…" in place of the rest), a one-line
// text wider than its box, a text that a clip of its box or of a box around it cuts at the side, or
// a text drawn over another text or an icon. The width is that of the regular weight, the narrowest
// one, so a text listed is too wide whatever its weight. Texts whose id path holds one of
// `shortened_at_words` may be shortened after a whole word (their whole text is in a tooltip).
inline std::vector<std::string> cut_texts(const gui::Window& window, gui::App& app, std::string_view root,
                                          std::initializer_list<std::string_view> shortened_at_words = {}) {
    const auto& nodes = window.frame_record().nodes;
    const gui::FrameNode* top = window.frame_record().find(root);
    if (!top) return {};
    const std::size_t top_index = static_cast<std::size_t>(top - nodes.data());
    const std::vector<DrawnRun> runs = drawn_runs(window);
    const gui::Font regular{gui::interface_font_families(), 400, false};
    std::vector<DrawnText> texts;
    for (std::size_t i = top_index; i < nodes.size(); ++i) {
        const gui::FrameNode& n = nodes[i];
        if (n.text.empty() || !under(nodes, i, top_index)) continue;
        // The runs drawn in the box; a box with nothing drawn is hidden or clipped away.
        DrawnText drawn{i, {}, 0, 0, 0, false, false, 0};
        float size = 0;
        std::vector<const DrawnRun*> mine;
        for (const DrawnRun& d : runs) {
            const gui::TextRun& run = *d.run;
            if (run.origin.x < n.bounds.left() - 1 || run.origin.x > n.bounds.right() + 1 ||
                run.origin.y < n.bounds.top() || run.origin.y > n.bounds.bottom() + 1)
                continue;
            // Scrolled wholly out of its clip: not shown, so not cut.
            if (run.origin.y < d.clip.top() || run.origin.y - run.size * 0.7f > d.clip.bottom()) continue;
            size = run.size;
            drawn.glyphs += run.glyphs->size();
            ++drawn.lines;
            mine.push_back(&d);
        }
        if (size == 0) continue;
        drawn.one_line = n.bounds.size.height <= size * 2;
        const gui::ShapedLine whole = app.text_system().shape_line(n.text, regular, size);
        for (const auto& run : whole.runs) drawn.whole_glyphs += run.glyphs.size();
        drawn.whole_width = whole.width;
        bool first = true;
        for (const DrawnRun* d : mine) {
            const gui::TextRun& run = *d->run;
            const float width = drawn.one_line && drawn.glyphs >= drawn.whole_glyphs
                                    ? whole.width
                                    : run.glyphs->back().x + run.size * 0.5f;
            const gui::Bounds area{{run.origin.x, run.origin.y - run.size * 0.72f},
                                   {width, run.size * 0.92f}};
            if (area.left() < d->clip.left() - 1 || area.right() > d->clip.right() + 1) drawn.clipped = true;
            // Past the side of a box around it, the text spills onto what is drawn next to that box.
            for (int up = n.parent; up != -1 && up >= static_cast<int>(top_index);
                 up = nodes[static_cast<std::size_t>(up)].parent) {
                const gui::Bounds& box = nodes[static_cast<std::size_t>(up)].bounds;
                if (area.left() < box.left() - 1 || area.right() > box.right() + 1) drawn.clipped = true;
                if (up == static_cast<int>(top_index)) break;
            }
            const gui::Bounds visible = area.intersect(d->clip);
            drawn.area = first ? visible : unite(drawn.area, visible);
            first = false;
        }
        texts.push_back(drawn);
    }
    std::vector<gui::Bounds> icons;
    for (const auto& primitive : window.scene().primitives)
        if (const auto* icon = std::get_if<gui::MonochromePicture>(&primitive))
            if (intersects(icon->bounds, top->bounds, 0)) icons.push_back(icon->bounds);

    std::vector<std::string> cut;
    for (const DrawnText& d : texts) {
        const gui::FrameNode& n = nodes[d.node];
        const auto say = [&](std::string_view what) {
            cut.push_back(fmt::format("{} \"{}\" {}: {:.1f} in {:.1f}", n.global_id, n.text, what,
                                      d.whole_width, n.bounds.size.width));
        };
        const bool may_shorten = std::ranges::any_of(shortened_at_words, [&](std::string_view id) {
            return n.global_id.find(id) != std::string::npos;
        });
        // A wrapped text leaves out the space at each of its breaks.
        if (d.glyphs + d.lines - 1 < d.whole_glyphs) {
            const gui::TextRun& run = *std::ranges::find_if(runs, [&](const DrawnRun& r) {
                                           return r.run->origin.x >= n.bounds.left() - 1 &&
                                                  r.run->origin.x <= n.bounds.right() + 1 &&
                                                  r.run->origin.y >= n.bounds.top() &&
                                                  r.run->origin.y <= n.bounds.bottom() + 1;
                                       })->run;
            if (!may_shorten || !shortened_at_a_word(app, n.text, regular, run.size, d.glyphs))
                say("shortened");
        } else if (d.one_line && d.whole_width > n.bounds.size.width + 0.5f) {
            say("wider than its box");
        } else if (d.clipped) {
            say("clipped");
        }
        for (const DrawnText& other : texts) {
            if (other.node <= d.node || under(nodes, other.node, d.node) || under(nodes, d.node, other.node))
                continue;
            if (intersects(d.area, other.area))
                say(fmt::format("over \"{}\" ({})", nodes[other.node].text, nodes[other.node].global_id));
        }
        for (const gui::Bounds& icon : icons)
            if (intersects(d.area, icon))
                say(fmt::format("over an icon at {:.0f},{:.0f}", icon.left(), icon.top()));
    }
    return cut;
}

}  // namespace quirel_app::editor::window::testing

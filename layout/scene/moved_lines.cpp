#include "layout/scene/moved_lines.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "layout/scene/scene_rasterizer.hpp"
#include "text_engine/color_glyphs.hpp"

namespace layout::scene {

namespace {

// Room kept between the moved lines' box and whatever else draws: a pixel of antialiasing and mask edge
// each way at a point a pixel, with the rounding to whole pixels.
constexpr double kClearance = 2.0;
// How much wider than its runs' boxes the lines' box is taken all round. A repair draws each changed run a
// point wider and a pixel more round, rounded out to whole pixels, and copies the lines' box rounded in: at
// a pixel a point or more, this much covers those areas' edge columns, which would be drawn again for
// nothing beside every moved line.
constexpr double kAreaMargin = 3.0;

bool translation(const Affine& m) {
    return m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0;
}

// How far down `after` draws the run `before` draws, glyph for glyph, when it is the same run moved.
std::optional<double> moved_by(const SceneNode& before, const SceneNode& after) {
    const auto* a = std::get_if<GlyphRunNode>(&before);
    const auto* b = std::get_if<GlyphRunNode>(&after);
    if (!a || !b || a->glyphs.empty() || a->glyphs.size() != b->glyphs.size() || a->text != b->text ||
        a->font != b->font || a->color != b->color || a->font_size != b->font_size ||
        a->horizontal_scale != b->horizontal_scale || a->transform != b->transform ||
        !translation(a->transform) || !a->font || text_engine::has_color_glyphs(a->font))
        return std::nullopt;
    const double dy = double(b->glyphs[0].y) - double(a->glyphs[0].y);
    if (dy == 0.0 || !std::isfinite(dy)) return std::nullopt;
    for (std::size_t i = 0; i < a->glyphs.size(); ++i) {
        const SceneGlyph& g = a->glyphs[i];
        const SceneGlyph& h = b->glyphs[i];
        if (g.glyph != h.glyph || g.x != h.x || g.text_start != h.text_start || g.text_size != h.text_size ||
            double(g.y) + dy != double(h.y))
            return std::nullopt;
    }
    return dy;
}

// The boxes (page points) a node may draw in.
void add_boxes(const SceneNode& node, std::vector<Rect>& out) {
    std::visit(
        [&](const auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, PathNode>) {
                if (const auto box = path_node_box(n)) out.push_back(*box);
            } else if constexpr (std::is_same_v<T, GlyphRunNode>) {
                if (const auto box = glyph_run_box(n)) out.push_back(n.transform.apply(*box));
            } else if constexpr (std::is_same_v<T, PictureNode>) {
                out.push_back(n.placement.apply(picture_node_box()));
            } else if constexpr (std::is_same_v<T, GroupNode>) {
                for (const SceneNode& child : n.children) add_boxes(child, out);
            }
        },
        node);
}

// Matched runs: `before[from + k]` is drawn `dy` lower as `after[to + k]`, for k below `count`.
struct Match {
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t count = 0;
    double dy = 0.0;
};

// Runs of consecutive nodes of both lists moved by one distance, found in order.
std::vector<Match> matches(std::span<const SceneNode> before, std::span<const SceneNode> after) {
    std::vector<Match> out;
    std::size_t i = 0;
    for (std::size_t j = 0; j < after.size() && i < before.size(); ++j) {
        for (std::size_t k = i; k < before.size(); ++k) {
            const auto dy = moved_by(before[k], after[j]);
            if (!dy) continue;
            if (!out.empty() && out.back().from + out.back().count == k &&
                out.back().to + out.back().count == j && out.back().dy == *dy)
                ++out.back().count;
            else
                out.push_back({k, j, 1, *dy});
            i = k + 1;
            break;
        }
    }
    return out;
}

// The rows [y0, y1) of `box` that no box of `others`, but those of `own` nodes, comes within the
// clearance of; cut from the nearer end.
void keep_clear(Rect& box, std::span<const SceneNode> nodes, std::size_t own_from, std::size_t own_count) {
    std::vector<Rect> others;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (i < own_from || i >= own_from + own_count) add_boxes(nodes[i], others);
    for (const Rect& other : others) {
        const Rect near = other.inflated(kClearance);
        if (box.y0 >= box.y1 || near.x1 <= box.x0 || near.x0 >= box.x1 || near.y1 <= box.y0 ||
            near.y0 >= box.y1)
            continue;
        if (near.y0 + near.y1 < box.y0 + box.y1)
            box.y0 = near.y1;
        else
            box.y1 = near.y0;
    }
}

double largest_em(const GlyphRunNode& run) {
    const double slant =
        run.font->skew ? std::abs(std::tan(*run.font->skew * std::numbers::pi / 180.0)) : 0.0;
    return run.font_size * (std::max(1.0, std::abs(double(run.horizontal_scale))) + slant);
}

}  // namespace

std::vector<MovedLines> moved_lines(const PageScene& before, const PageScene& after, SameEnds same) {
    std::vector<MovedLines> out;
    const std::span<const SceneNode> a = before.nodes, b = after.nodes;
    const std::size_t start = same.start, end = same.end;
    if (start + end > a.size() || start + end > b.size()) return out;
    // A key typed into a line changes that line alone: nothing moved.
    if (a.size() - start - end < 2 && b.size() - start - end < 2) return out;
    const Rect paper = Rect{0.0, 0.0, after.width, after.height}.inflated(-kClearance);
    for (const Match& m :
         matches(a.subspan(start, a.size() - start - end), b.subspan(start, b.size() - start - end))) {
        const std::size_t from = start + m.from, to = start + m.to;
        const Affine& transform = std::get<GlyphRunNode>(a[from]).transform;
        std::vector<Rect> boxes;
        MovedLines lines{{}, m.dy, {}, transform, {}, 0.0};
        bool one_transform = true;
        for (std::size_t k = 0; k < m.count && one_transform; ++k) {
            const auto& run = std::get<GlyphRunNode>(a[from + k]);
            one_transform = run.transform == transform;
            add_boxes(a[from + k], boxes);
            lines.largest_em = std::max(lines.largest_em, largest_em(run));
            for (const SceneGlyph& g : run.glyphs)
                if (lines.baselines.empty() || lines.baselines.back() != double(g.y))
                    lines.baselines.push_back(double(g.y));
        }
        if (!one_transform || boxes.empty()) continue;
        Rect was = boxes.front();
        for (const Rect& box : boxes) was = was.united(box);
        was = was.inflated(kAreaMargin);
        Rect is = was.translated({0.0, m.dy});
        keep_clear(was, a, from, m.count);
        keep_clear(is, b, to, m.count);
        // Both places on white paper, away from its edges.
        const Rect into{
            std::max(is.x0, paper.x0), std::max({is.y0, was.y0 + m.dy, paper.y0, paper.y0 + m.dy}),
            std::min(is.x1, paper.x1), std::min({is.y1, was.y1 + m.dy, paper.y1, paper.y1 + m.dy})};
        if (into.x0 != is.x0 || into.x1 != is.x1 || !(into.y1 > into.y0)) continue;
        lines.to = into;
        std::sort(lines.baselines.begin(), lines.baselines.end());
        lines.baselines.erase(std::unique(lines.baselines.begin(), lines.baselines.end()),
                              lines.baselines.end());
        out.push_back(std::move(lines));
    }
    return out;
}

}  // namespace layout::scene

#include "canvas/pool/scene_changes.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "canvas/pool/glyph_run_changes.hpp"
#include "layout/scene/moved_lines.hpp"
#include "layout/scene/page_reach.hpp"
#include "layout/scene/scene_rasterizer.hpp"

namespace canvas::pool {

namespace {

using geometry::Affine;
using geometry::Rect;
using layout::scene::PageScene;
using layout::scene::PlacedPage;
using layout::scene::SceneNode;

// Past this many boxes they are joined into one.
constexpr std::size_t kMostAreas = 64;
// Room for rounding between the boxes here and the renders' own.
constexpr double kSlack = 1.0;
// Glyphs whose outlines are looked up to bound a change tightly, in all; past them, runs count with the
// box their renders cull by. A typed letter changes a line or two of a paragraph.
constexpr std::size_t kMostInkGlyphs = 1024;

// Fewer boxes covering at least the same: those that overlap down the plane are joined first, then the
// closest. Joining them all would make one box from a change in view to pages a long way off that
// changed meanwhile, and every tile between would be drawn again.
std::vector<Rect> joined_boxes(std::vector<Rect> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) { return a.y0 < b.y0; });
    std::vector<Rect> out;
    for (const Rect& box : boxes) {
        if (!out.empty() && box.y0 <= out.back().y1)
            out.back() = out.back().united(box);
        else
            out.push_back(box);
    }
    while (out.size() > kMostAreas) {
        std::size_t closest = 0;
        for (std::size_t i = 1; i + 1 < out.size(); ++i)
            if (out[i + 1].y0 - out[i].y1 < out[closest + 1].y0 - out[closest].y1) closest = i;
        out[closest] = out[closest].united(out[closest + 1]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
    return out;
}

struct Areas {
    std::vector<Rect> boxes;  // what nodes may draw
    std::vector<Rect> pages;  // whole pages' reach
    void add(const Rect& box) {
        boxes.push_back(box.inflated(kSlack));
        joining_pages = false;
    }
    // A whole page's reach: pages come down the plane in order, and the reach of one far page meets the
    // next one's, so after a Return every later page makes one box, not two each to be joined.
    void add_page(const Rect& box) {
        const Rect inflated = box.inflated(kSlack);
        if (joining_pages && !pages.empty() && inflated.y0 <= pages.back().y1 &&
            inflated.y1 >= pages.back().y0) {
            pages.back() = pages.back().united(inflated);
            return;
        }
        joining_pages = true;
        pages.push_back(inflated);
    }
    // Too many boxes are joined, the nodes' apart from the pages': a page's reach joined with a line's
    // change beside it would draw whole every tile in view between them.
    std::vector<Rect> joined() && {
        if (boxes.size() > kMostAreas) boxes = joined_boxes(std::move(boxes));
        if (pages.size() > kMostAreas) pages = joined_boxes(std::move(pages));
        boxes.insert(boxes.end(), pages.begin(), pages.end());
        return std::move(boxes);
    }
    bool joining_pages = false;                   // the last box added holds pages' reach only
    layout::scene::RasterCache* cache = nullptr;  // the renders' outlines, for glyphs' ink
    std::size_t ink_glyphs_left = kMostInkGlyphs;
    std::vector<NudgedGlyph>* nudged = nullptr;  // else their boxes count
};

// Everything a node may draw, under `to_plane` (page to canvas plane).
void add_reach(const SceneNode& node, const Affine& to_plane, Areas& out) {
    std::visit(
        [&](const auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, layout::scene::PathNode>) {
                if (const auto box = layout::scene::path_node_box(n)) out.add(to_plane.apply(*box));
            } else if constexpr (std::is_same_v<T, layout::scene::GlyphRunNode>) {
                if (const auto box = layout::scene::glyph_run_box(n))
                    out.add((to_plane * n.transform).apply(*box));
            } else if constexpr (std::is_same_v<T, layout::scene::PictureNode>) {
                out.add((to_plane * n.placement).apply(layout::scene::picture_node_box()));
            } else if constexpr (std::is_same_v<T, layout::scene::GroupNode>) {
                // A group draws only where its children do; its clip only takes away.
                for (const SceneNode& child : n.children) add_reach(child, to_plane, out);
            }
        },
        node);
}

// A run changed in place, its glyphs' ink in place of the box its renders cull it by: that one reaches two
// ems past the last glyph and would take in the tile beside a line's end.
bool add_glyphs_changed(const SceneNode& before, const SceneNode& after, const Affine& to_plane, Areas& out) {
    const auto* a = std::get_if<layout::scene::GlyphRunNode>(&before);
    const auto* b = std::get_if<layout::scene::GlyphRunNode>(&after);
    RunChanges changes;
    if (!out.cache || !a || !b ||
        !add_run_changes(*a, *b, to_plane * a->transform, *out.cache, out.ink_glyphs_left, changes))
        return false;
    for (const Rect& box : changes.boxes) out.add(box);
    for (NudgedGlyph& glyph : changes.nudged) {
        glyph.box = glyph.box.inflated(kSlack);
        if (out.nudged)
            out.nudged->push_back(glyph);
        else
            out.add(glyph.box);
    }
    return true;
}

bool same_group_frame(const SceneNode& a, const SceneNode& b) {
    const auto* ga = std::get_if<layout::scene::GroupNode>(&a);
    const auto* gb = std::get_if<layout::scene::GroupNode>(&b);
    return ga && gb && ga->clip == gb->clip && ga->opacity == gb->opacity && ga->blend == gb->blend;
}

// The nodes between the common start and the common end of both lists, each side's reach; a group
// left alone between them on both sides is compared child by child. Gives how many nodes the lists
// begin and end with alike.
layout::scene::SameEnds add_node_changes(const std::vector<SceneNode>& before,
                                         const std::vector<SceneNode>& after, const Affine& to_plane,
                                         Areas& out) {
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    std::size_t end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    const std::size_t before_end = before.size() - end, after_end = after.size() - end;
    if (before_end - start == 1 && after_end - start == 1 && same_group_frame(before[start], after[start])) {
        add_node_changes(std::get<layout::scene::GroupNode>(before[start]).children,
                         std::get<layout::scene::GroupNode>(after[start]).children, to_plane, out);
        return {start, end};
    }
    // As many nodes changed on both sides: each is compared with its counterpart.
    const bool paired = before_end - start == after_end - start;
    for (std::size_t i = start; i < before_end; ++i) {
        if (paired && add_glyphs_changed(before[i], after[i], to_plane, out)) continue;
        add_reach(before[i], to_plane, out);
        if (paired) add_reach(after[i], to_plane, out);
    }
    if (!paired)
        for (std::size_t i = start; i < after_end; ++i) add_reach(after[i], to_plane, out);
    return {start, end};
}

const PageScene& outline_of(const PlacedPage& page) {
    return page.scene ? *page.scene : page.cell->outline();
}

const PageScene* scene_of(const PlacedPage& page) {
    return page.scene ? page.scene.get() : page.cell->scene().get();
}

bool has_scene(const PlacedPage& page) {
    return page.scene || page.cell;
}

// As far as a render may draw the page: it skips a page whose box here misses the tile.
Rect page_extent(const PlacedPage& page, bool preview) {
    return layout::scene::page_reach(page, preview).translated({page.placement.x, page.placement.y});
}

// The same before the page is drawn, as far as each of its new scenes may draw.
Rect undrawn_extent(const PlacedPage& page, bool preview) {
    return layout::scene::undrawn_reach(outline_of(page), preview)
        .translated({page.placement.x, page.placement.y});
}

// Two cells alive at once are the same cell only at the same address: nothing of either is read.
bool same_page(const PlacedPage& a, const PlacedPage& b) {
    const auto& pa = a.placement;
    const auto& pb = b.placement;
    if (pa.x != pb.x || pa.y != pb.y || pa.width != pb.width || pa.height != pb.height) return false;
    return a.scene == b.scene && a.cell == b.cell;
}

// Boxes of the plane where changes are found node by node, with the box around them all.
struct Over {
    explicit Over(std::span<const Rect> boxes) : boxes(boxes) {
        for (const Rect& box : boxes) hull = hull ? hull->united(box) : box;
    }
    bool meets(const Rect& box) const {
        return hull && hull->intersects(box) &&
               std::ranges::any_of(boxes, [&](const Rect& b) { return b.intersects(box); });
    }
    std::span<const Rect> boxes;
    std::optional<Rect> hull;
};

// Whether the two are compared node by node: the page stays where it was and may draw over `over`, as
// the box it would count for otherwise does.
bool compared(const PlacedPage* before, const PlacedPage* after, bool preview, const Over& over) {
    if (!before || !after || !has_scene(*before) || !has_scene(*after)) return false;
    const PageScene& a = outline_of(*before);
    const PageScene& b = outline_of(*after);
    const bool same_frame = before->placement.x == after->placement.x &&
                            before->placement.y == after->placement.y && a.width == b.width &&
                            a.height == b.height && a.bleed_box == b.bleed_box;
    // Either side drawn over the boxes has its nodes there, and an undrawn side may.
    return same_frame && (over.meets(page_extent(*before, preview).inflated(kSlack)) ||
                          over.meets(page_extent(*after, preview).inflated(kSlack)));
}

// The chunks' bounds of `source` where they are its own, else none.
const layout::scene::PagesBounds* own_bounds(const layout::scene::TileSource& source, std::size_t c);

// Hands `visit` each page of `source` but `self` whose reach, as far as is known without drawing it, meets
// `near`, down the plane, while it returns true; false once it returned false.
template <typename Visit>
bool each_page_near(const layout::scene::TileSource& source, const PlacedPage& self, const Rect& near,
                    Visit&& visit) {
    const layout::scene::PlacedPages& pages = source.pages;
    for (std::size_t c = 0; c < pages.chunk_count(); ++c) {
        const auto* bounds = own_bounds(source, c);
        if (bounds && !bounds->reach.intersects(near)) continue;
        for (const PlacedPage& page : pages.chunk(c)) {
            if (&page == &self || !has_scene(page) || !page_extent(page, source.preview).intersects(near))
                continue;
            if (!visit(page)) return false;
        }
    }
    return true;
}

// Whether no page of `source` but `self` draws within reach of `box`. A page not drawn yet whose reach
// might is drawn now: a render of the tiles there would draw it anyway.
bool alone_over(const layout::scene::TileSource& source, const PlacedPage& self, const Rect& box) {
    const Rect near = box.inflated(kSlack);
    return each_page_near(source, self, near, [&](const PlacedPage& page) {
        if (page.scene || page.cell->drawn()) return false;
        (void)page.cell->scene();
        return !page_extent(page, source.preview).intersects(near);
    });
}

// What may draw within reach of a box besides the page it is on, as far as is known without drawing.
enum class Nearby : std::uint8_t { nothing, drawn_page, undrawn_pages_only };

Nearby nearby(const layout::scene::TileSource& source, const PlacedPage& self, const Rect& box) {
    Nearby found = Nearby::nothing;
    (void)each_page_near(source, self, box.inflated(kSlack), [&](const PlacedPage& page) {
        found = page.scene || page.cell->drawn() ? Nearby::drawn_page : Nearby::undrawn_pages_only;
        return found != Nearby::drawn_page;
    });
    return found;
}

// What `changed_areas` reads besides the pages compared, and where it puts the lines found moved.
struct Sides {
    const layout::scene::TileSource& before;
    const layout::scene::TileSource& after;
    const Over& over;
    std::vector<layout::scene::MovedLines>* moved = nullptr;
};

// The lines moved whole on a compared page, where no other page comes near them. Where only pages not
// drawn yet may, a Return's next pages below the view, the lines are kept over the view alone: pages that
// may draw there are compared, so drawn already, and the tiles beyond draw the lines rather than those
// pages being drawn here, on the way to the frame.
void add_moved_lines(std::vector<layout::scene::MovedLines> found, const PlacedPage& before,
                     const PlacedPage& after, const Sides& sides) {
    for (layout::scene::MovedLines& lines : found) {
        const Nearby is_near = nearby(sides.after, after, lines.to);
        const Nearby was_near = nearby(sides.before, before, lines.to.translated({0.0, -lines.dy}));
        if (is_near == Nearby::drawn_page || was_near == Nearby::drawn_page) continue;
        if (is_near != Nearby::nothing || was_near != Nearby::nothing) {
            const Rect& view = *sides.over.hull;
            lines.to = {std::max(lines.to.x0, view.x0), std::max(lines.to.y0, view.y0),
                        std::min(lines.to.x1, view.x1), std::min(lines.to.y1, view.y1)};
            if (!(lines.to.x1 > lines.to.x0 && lines.to.y1 > lines.to.y0) ||
                !alone_over(sides.after, after, lines.to) ||
                !alone_over(sides.before, before, lines.to.translated({0.0, -lines.dy})))
                continue;
        }
        sides.moved->push_back(std::move(lines));
    }
}

// What a compared page's two scenes alone tell: the nodes that changed, into `out`, and the lines moved
// whole when `find_moved`, on the plane. None when either page has no scene to compare.
std::optional<std::vector<layout::scene::MovedLines>> node_changes(const PlacedPage& before,
                                                                   const PlacedPage& after, bool find_moved,
                                                                   Areas& out) {
    const PageScene* drawn_before = scene_of(before);
    const PageScene* drawn_after = scene_of(after);
    if (!drawn_before || !drawn_after) return std::nullopt;
    const Affine to_plane = Affine::translate(after.placement.x, after.placement.y);
    const auto same = add_node_changes(drawn_before->nodes, drawn_after->nodes, to_plane, out);
    if (!find_moved) return std::vector<layout::scene::MovedLines>{};
    std::vector<layout::scene::MovedLines> found =
        layout::scene::moved_lines(*drawn_before, *drawn_after, same);
    for (layout::scene::MovedLines& lines : found) {
        lines.placement = {after.placement.x, after.placement.y};
        lines.to = lines.to.translated(lines.placement);
    }
    return found;
}

// A change of page into `out`. `early`, when given, is what `node_changes` found of the two already.
void add_page_change(const PlacedPage* before, const PlacedPage* after, bool preview, const Over& over,
                     const Sides& sides, std::optional<std::vector<layout::scene::MovedLines>> early,
                     Areas& out) {
    if (compared(before, after, preview, over)) {
        // The reach of pages on either side is not joined across one compared.
        out.joining_pages = false;
        const bool find_moved = sides.moved && !preview;
        if (!early) early = node_changes(*before, *after, find_moved, out);
        if (early) {
            if (find_moved) add_moved_lines(std::move(*early), *before, *after, sides);
            return;
        }
    }
    if (before && has_scene(*before)) out.add_page(page_extent(*before, preview));
    if (after && has_scene(*after)) out.add_page(page_extent(*after, preview));
}

// The bounds of chunk `c` of `source`, when they are its own.
const layout::scene::PagesBounds* own_bounds(const layout::scene::TileSource& source, std::size_t c) {
    if (source.bounds.size() != source.pages.chunk_count()) return nullptr;
    const layout::scene::PagesBounds& bounds = source.bounds[c];
    return bounds.chunk == source.pages.chunk(c).data() && bounds.draws ? &bounds : nullptr;
}

// Where the run of different pages at the end of the first `common` pages begins, in chunks none of whose
// pages may draw over `over`, so that none is compared: after a Return, every page after it. Those pages
// count whole, and each one's reach meets the next one's down the plane, so page by page they come to one
// box, the union of both sides' reach, which the chunks' bounds hold: the pages are not read one by one.
// Were two far apart, the one box only takes in more, and the tiles between are drawn again for nothing.
std::size_t far_run_from(const layout::scene::TileSource& before, const layout::scene::TileSource& after,
                         std::size_t common, const Over& over) {
    const layout::scene::PlacedPages& a = before.pages;
    const layout::scene::PlacedPages& b = after.pages;
    // A preview's pages reach no further than the page, and lie apart: each counts as its own box.
    if (after.preview || common == 0) return common;
    std::size_t from = common;
    for (std::size_t cb = b.chunk_of(common - 1);; --cb) {
        const layout::scene::PagesBounds* bounds = own_bounds(after, cb);
        if (!bounds || over.meets(bounds->reach.inflated(kSlack))) return from;
        const std::size_t begin = b.chunk_begin(cb);
        const std::span<const PlacedPage> pages_b = b.chunk(cb);
        for (; from > begin; --from) {
            const PlacedPage& page_b = pages_b[from - 1 - begin];
            const PlacedPage& had = a[from - 1];
            if (!has_scene(had) || !has_scene(page_b) || same_page(had, page_b)) return from;
        }
        if (cb == 0) return from;
    }
}

// The union of the reach of pages [from, to) of `source`, a chunk's from its bounds when it lies within.
std::optional<Rect> reach_of_pages(const layout::scene::TileSource& source, std::size_t from,
                                   std::size_t to) {
    const layout::scene::PlacedPages& pages = source.pages;
    std::optional<Rect> box;
    const auto unite = [&](const Rect& r) { box = box ? box->united(r) : r; };
    for (std::size_t c = from < to ? pages.chunk_of(from) : pages.chunk_count(); c < pages.chunk_count();
         ++c) {
        const std::size_t begin = pages.chunk_begin(c);
        if (begin >= to) break;
        const std::span<const PlacedPage> chunk = pages.chunk(c);
        const std::size_t end = begin + chunk.size();
        if (const auto* bounds = own_bounds(source, c); bounds && begin >= from && end <= to) {
            unite(bounds->reach);
            continue;
        }
        for (std::size_t i = std::max(from, begin); i < std::min(to, end); ++i)
            if (has_scene(chunk[i - begin])) unite(page_extent(chunk[i - begin], false));
    }
    return box;
}

using PageChanges = std::span<const std::pair<const PlacedPage*, const PlacedPage*>>;

// The scenes `changes` compares that are not drawn yet, and how many changes lead the list whose pages
// no drawing but their own can still tell apart: each is compared, or each side is drawn or has no scene.
struct ComparedScenes {
    std::vector<const layout::scene::PageSceneCell*> cells;
    std::vector<bool> compared;  // by change, before any is drawn
    std::size_t settled = 0;
};

ComparedScenes compared_scenes(PageChanges changes, bool preview, const Over& over) {
    ComparedScenes out;
    const auto settled = [](const PlacedPage* page) {
        return !page || !has_scene(*page) || page->scene || page->cell->drawn();
    };
    bool leading = true;
    for (const auto& [before, after] : changes) {
        out.compared.push_back(compared(before, after, preview, over));
        if (out.compared.back()) {
            for (const PlacedPage* page : {before, after})
                if (!page->scene && !page->cell->drawn()) out.cells.push_back(page->cell.get());
        } else {
            leading = leading && settled(before) && settled(after);
        }
        out.settled += leading;
    }
    return out;
}

// Compares `changes` into `out`, drawing the scenes to compare side by side: an edit that moves lines on to
// the next pages, a Return, changes every page in view, and each would be drawn in turn. Each page's own
// nodes are compared as soon as its scenes are drawn, while later ones still draw; what looks at the pages
// around waits for all of them, so that it finds what it would with every one drawn first. The pages from
// `far.first` to `far.second` count as one box where change `far_at` would stand.
void compare_pages(PageChanges changes, const Sides& sides, bool preview, std::size_t far_at,
                   std::pair<std::size_t, std::size_t> far, Areas& out) {
    const ComparedScenes scenes = compared_scenes(changes, preview, sides.over);
    std::vector<std::optional<std::vector<layout::scene::MovedLines>>> early(changes.size());
    if (scenes.cells.size() >= 2) {
        // Isolated: while it waits for a page, this thread takes no other work, such as a tile's.
        tbb::this_task_arena::isolate([&] {
            tbb::task_group drawing;
            // The first is drawn here, where it is reached first.
            for (std::size_t i = 1; i < scenes.cells.size(); ++i)
                drawing.run([cell = scenes.cells[i]] { (void)cell->scene(); });
            const bool find_moved = sides.moved && !preview;
            for (std::size_t k = 0; k < scenes.settled; ++k) {
                const auto& [before, after] = changes[k];
                if (scenes.compared[k])
                    for (const PlacedPage* page : {before, after}) (void)scene_of(*page);
                if (compared(before, after, preview, sides.over))
                    early[k] = node_changes(*before, *after, find_moved, out);
            }
            drawing.wait();
        });
        for (const layout::scene::PageSceneCell* cell : scenes.cells) (void)cell->scene();
    }
    for (std::size_t k = 0; k <= changes.size(); ++k) {
        if (k == far_at && far.first < far.second) {
            const auto reach_a = reach_of_pages(sides.before, far.first, far.second);
            const auto reach_b = reach_of_pages(sides.after, far.first, far.second);
            if (reach_a && reach_b) out.add_page(reach_a->united(*reach_b));
        }
        if (k < changes.size())
            add_page_change(changes[k].first, changes[k].second, preview, sides.over, sides,
                            std::move(early[k]), out);
    }
}

}  // namespace

void start_drawing_compared(const layout::scene::TileSource& before,
                            const base::CowVector<layout::scene::SharedPageSceneCell>& cells,
                            std::span<const Rect> compared_over) {
    const Over over(compared_over);
    if (!over.hull) return;
    const layout::scene::PlacedPages& pages = before.pages;
    const bool indexed = before.bounds.size() == pages.chunk_count();
    bool first = true;
    for (std::size_t c = 0; c < pages.chunk_count(); ++c) {
        const std::span<const PlacedPage> chunk = pages.chunk(c);
        if (indexed && before.bounds[c].chunk == chunk.data() &&
            (!before.bounds[c].draws || !over.meets(before.bounds[c].reach.inflated(kSlack))))
            continue;
        for (const PlacedPage& page : chunk) {
            if (!has_scene(page) || page.placement.page_index >= cells.size()) continue;
            const layout::scene::SharedPageSceneCell& cell = cells[page.placement.page_index];
            if (!cell || cell == page.cell || cell->drawn()) continue;
            // The new cell is undrawn: it is compared wherever it may draw over the boxes.
            if (!over.meets(undrawn_extent(page, before.preview).inflated(kSlack))) continue;
            // The first is left to the caller, which would otherwise only wait.
            if (!std::exchange(first, false)) tbb::this_task_arena::enqueue([cell] { (void)cell->scene(); });
        }
    }
}

std::optional<std::vector<Rect>> changed_areas(const layout::scene::TileSource& before,
                                               const layout::scene::TileSource& after,
                                               std::span<const Rect> compared_over,
                                               std::vector<layout::scene::MovedLines>* moved,
                                               std::vector<NudgedGlyph>* nudged) {
    if (before.pasteboard != after.pasteboard || before.preview != after.preview ||
        before.cache != after.cache)
        return std::nullopt;
    Areas areas;
    areas.cache = after.cache.get();
    areas.nudged = nudged;
    std::vector<std::pair<const PlacedPage*, const PlacedPage*>> changes;
    const layout::scene::PlacedPages& a = before.pages;
    const layout::scene::PlacedPages& b = after.pages;
    const std::size_t common = std::min(a.size(), b.size());
    const Over over(compared_over);
    const std::size_t far_from = far_run_from(before, after, common, over);
    // A chunk both hold at the same place holds the same pages: only the others are compared.
    std::size_t ca = 0;
    std::size_t cb = 0;
    for (std::size_t i = 0; i < far_from;) {
        const std::span<const PlacedPage> chunk_a = a.chunk(ca);
        const std::span<const PlacedPage> chunk_b = b.chunk(cb);
        const std::size_t end_a = a.chunk_begin(ca) + chunk_a.size();
        const std::size_t end_b = b.chunk_begin(cb) + chunk_b.size();
        const std::size_t end = std::min({end_a, end_b, far_from});
        const bool shared = chunk_a.data() == chunk_b.data() && a.chunk_begin(ca) == b.chunk_begin(cb);
        for (; !shared && i < end; ++i) {
            const PlacedPage& page_a = chunk_a[i - a.chunk_begin(ca)];
            const PlacedPage& page_b = chunk_b[i - b.chunk_begin(cb)];
            if (!same_page(page_a, page_b)) changes.emplace_back(&page_a, &page_b);
        }
        i = end;
        ca += end_a == end;
        cb += end_b == end;
    }
    const std::size_t far_at = changes.size();
    for (std::size_t i = common; i < a.size(); ++i) changes.emplace_back(&a[i], nullptr);
    for (std::size_t i = common; i < b.size(); ++i) changes.emplace_back(nullptr, &b[i]);
    compare_pages(changes, {before, after, over, moved}, after.preview, far_at, {far_from, common}, areas);
    return std::move(areas).joined();
}

}  // namespace canvas::pool

#include "quirel_app/editor/canvas/refresh.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "base/fatal.hpp"
#include "base/part_times.hpp"
#include "canvas/pool/scene_changes.hpp"
#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_job.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "canvas/view/tile_jobs.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/editor.hpp"
#include "ui/appearance.hpp"

namespace quirel_app::editor::canvas_edit {

using layout::scene::PagePlacement;
using layout::scene::PlacedPage;
using layout::scene::PlacedPages;
using layout::scene::TileSource;

namespace {

constexpr double kWorldMargin = 2000.0;
constexpr geometry::Rect kEmptyWorld{0, 0, 595, 842};

std::uint8_t channel8(float value) {
    const double v = std::clamp(static_cast<double>(value), 0.0, 1.0) * 255.0;
    return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0));
}

// The layout the canvas shows, read in place: a copy would copy every placement.
const StepLayout* shown_layout(Editor& editor) {
    DocumentTab* tab = editor.current();
    if (!tab) return nullptr;
    return editor.transient ? &editor.transient->layout : &current_layout(*tab);
}

// The tab's layout before this refresh, held until the frame showing the new one is on the screen: the
// composition and document it alone holds are then freed off the window thread, not in the key's frame.
std::shared_ptr<const void> replaced_layout(Editor& editor) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->layout_cache || editor.transient) return nullptr;
    return std::make_shared<const StepLayout>(*tab->layout_cache);
}

// The view lives as long as its editor; a hand-over to a missing one is a broken invariant.
template <typename F>
void hand_over(Editor& editor, gui::App& app, F&& f) {
    if (!editor.canvas) base::fatal("the tile canvas lives as long as its editor");
    update_canvas(editor, app, std::forward<F>(f));
}

// What a snapshot made from a layout can take over from the last one made from a layout: its pages
// where both hold the very same chunk of placements at the same place and the very same page cells.
struct SameChunks {
    std::vector<bool> placements;        // by chunk of the new placements
    std::vector<base::SharedRun> cells;  // runs of cells at the same index in both
    // From this page on no chunk of cells is shared: after a Return, every later page's cell is new.
    std::size_t cells_apart_from = SIZE_MAX;
    bool holds(std::size_t chunk, const layout::scene::PlacementChunk& covers) const {
        if (chunk >= placements.size() || !placements[chunk]) return false;
        const auto run = std::ranges::find_if(
            cells, [&](const base::SharedRun& r) { return r.at_a + r.count > covers.highest_page; });
        return run != cells.end() && run->at_a <= covers.lowest_page;
    }
};

SameChunks same_chunks(const StepLayout& layout, const TileSource& last) {
    SameChunks same;
    // The last pages line up with its placements only when each placement had its page.
    if (last.placements.empty() || last.pages.size() != last.placements.size()) return same;
    const auto& now = layout.placements.list();
    const auto& had = last.placements.list();
    const std::vector<std::size_t> matches = matching_chunks(now, had);
    same.placements.resize(matches.size());
    for (std::size_t c = 0; c < matches.size(); ++c)
        same.placements[c] = matches[c] != base::CowVector<PagePlacement>::npos &&
                             now.chunk_begin(c) == had.chunk_begin(matches[c]);
    for (const base::SharedRun& run : shared_runs(layout.page_scenes, last.cells))
        if (run.at_a == run.at_b) same.cells.push_back(run);
    same.cells_apart_from = same.cells.empty() ? 0 : same.cells.back().at_a + same.cells.back().count;
    return same;
}

// The page's cell, pointed at but not held: the snapshot's `cells` holds every cell its pages show, as each
// page shows the layout's cell at its index. Counted as a holder, each page would cost a locked step,
// which waits on every store before it: after a Return, on the fresh pages written before.
layout::scene::SharedPageSceneCell unheld(const layout::scene::SharedPageSceneCell& cell) {
    return {std::shared_ptr<const void>(), cell.get()};
}

// The tile buffers kept for the repairs of the next keys go back once no change came for this long.
constexpr auto kIdleBeforeGivingBack = std::chrono::seconds(1);

gui::Task<void> give_back_tile_buffers_when_idle(gui::App& app, gui::WeakEntity<Editor> editor,
                                                 std::uint64_t generation,
                                                 std::weak_ptr<::canvas::pool::TileBuffers> buffers) {
    co_await app.timer(kIdleBeforeGivingBack);
    const auto idle =
        editor.update(app, [&](Editor& e, EditorContext&) { return e.canvas_generation == generation; });
    if (!idle || !*idle) co_return;
    if (const auto held = buffers.lock()) held->give_back();
}

}  // namespace

geometry::Rect canvas_world_rect(const layout::scene::PagePlacements& placements) {
    if (placements.empty()) return kEmptyWorld.inflated(kWorldMargin);
    geometry::Rect box{placements.front().x, placements.front().y, placements.front().x,
                       placements.front().y};
    for (const PagePlacement& p : placements) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x + p.width);
        box.y1 = std::max(box.y1, p.y + p.height);
    }
    return box.inflated(kWorldMargin);
}

color_management::Rgb8 pasteboard_rgb8(gui::Rgba color) {
    return {channel8(color.r), channel8(color.g), channel8(color.b)};
}

TileSource canvas_snapshot(const StepLayout& layout, std::shared_ptr<layout::scene::RasterCache> cache,
                           bool preview, color_management::Rgb8 pasteboard, const TileSource* last) {
    TileSource source;
    // Every chunk of the last pages is shared; a chunk is copied only where a page of it differs.
    if (last) source.pages = last->pages;
    const SameChunks same = last ? same_chunks(layout, *last) : SameChunks{};
    // Both lists are read by stepping through them, which looks up no chunk for most pages.
    std::size_t count = 0;
    auto held = source.pages.begin();
    auto cells = layout.page_scenes.begin();
    const auto& placements = layout.placements.list();
    // The first page from chunk `from` on that is the one the last pages hold at its place, if any.
    const auto first_kept = [&](std::size_t from) -> std::size_t {
        auto had = held;
        auto cell = cells;
        std::size_t at = count;
        for (std::size_t c = from; c < placements.chunk_count(); ++c)
            for (const PagePlacement& placement : placements.chunk(c)) {
                if (placement.page_index >= layout.page_scenes.size()) continue;
                // The last pages cannot hold a cell this step made.
                if (placement.page_index >= layout.new_cells_from) return SIZE_MAX;
                if (at == source.pages.size()) return SIZE_MAX;
                cell += static_cast<std::ptrdiff_t>(placement.page_index) -
                        static_cast<std::ptrdiff_t>(cell.index());
                if (!had->scene && had->cell == *cell && had->placement == placement) return at;
                ++had;
                ++at;
            }
        return SIZE_MAX;
    };
    std::size_t next_kept = 0;  // the last page found kept: no chunk before it is looked at again
    // Pages past the last ones held gather here a chunk at a time: a run of them, as after a Return,
    // costs no step of the list per page. The first batch fills up the last chunk, so that every later
    // one becomes a chunk as it is.
    std::vector<PlacedPage> added;
    std::size_t batch = 0;
    const auto add = [&](const PagePlacement& placement, const layout::scene::SharedPageSceneCell& cell) {
        if (added.empty()) {
            const std::size_t last =
                source.pages.empty() ? 0 : source.pages.chunk(source.pages.chunk_count() - 1).size();
            batch = last > 0 && last < PlacedPages::chunk_size ? PlacedPages::chunk_size - last
                                                               : PlacedPages::chunk_size;
            added.reserve(PlacedPages::chunk_size);
        }
        added.push_back({placement, nullptr, unheld(cell)});
        if (added.size() < batch) return;
        source.pages.append_chunk(std::move(added));
        added = {};
    };
    for (std::size_t c = 0; c < placements.chunk_count(); ++c) {
        const std::size_t begin = placements.chunk_begin(c);
        const std::size_t end = placements.chunk_begin(c + 1);
        if (count == begin && same.holds(c, layout.placements.chunks()[c])) {
            held += static_cast<std::ptrdiff_t>(end - begin);
            count = end;
            continue;
        }
        // Past the cells shared, after a Return, every page differs: those pages are made afresh rather
        // than copied to be written over.
        if (count == begin && count < source.pages.size() && count >= next_kept &&
            layout.placements.chunks()[c].lowest_page >= same.cells_apart_from) {
            next_kept = first_kept(c);
            if (next_kept == SIZE_MAX) {
                source.pages.erase(source.pages.begin() + static_cast<std::ptrdiff_t>(count),
                                   source.pages.end());
                held = source.pages.end();
            }
        }
        for (const PagePlacement& placement : placements.chunk(c)) {
            if (placement.page_index >= layout.page_scenes.size()) continue;
            cells += static_cast<std::ptrdiff_t>(placement.page_index) -
                     static_cast<std::ptrdiff_t>(cells.index());
            const layout::scene::SharedPageSceneCell& cell = *cells;
            if (count == source.pages.size() + added.size()) {
                add(placement, cell);
            } else {
                if (const PlacedPage& had = *held;
                    had.scene || had.cell != cell || !(had.placement == placement))
                    source.pages.make_mut(count) = {placement, nullptr, unheld(cell)};
                ++held;
            }
            ++count;
        }
    }
    source.pages.append_chunk(std::move(added));
    // Cut at a chunk's end, that chunk stays shared (a resize would copy it).
    source.pages.erase(source.pages.begin() + static_cast<std::ptrdiff_t>(count), source.pages.end());
    source.bounds = layout::scene::bounds_of_pages(source.pages, last);
    source.pasteboard = pasteboard;
    source.preview = preview;
    source.cache = std::move(cache);
    source.placements = layout.placements;
    source.cells = layout.page_scenes;
    return source;
}

void refresh_canvas(Editor& editor, gui::Window& window, EditorContext& cx) {
    const base::PartTimer timer(base::TimedPart::install_snapshot);
    std::shared_ptr<const void> replaced = replaced_layout(editor);
    const StepLayout* layout = shown_layout(editor);
    if (!layout) {
        window.refresh();
        return;
    }
    const color_management::Rgb8 pasteboard =
        pasteboard_rgb8(ui::canvas_surround_color(gui_kit::theme(cx.app()).is_dark()));
    const std::uint64_t generation = ++editor.canvas_generation;
    if (DocumentTab* tab = editor.current()) tab->session.autosave.journal_written = false;
    hand_over(
        editor, cx.app(), [&](::canvas::view::TileCanvas& canvas, auto& ccx, std::optional<gui::Instant>) {
            const auto* last = ::canvas::pool::source_renderer(canvas.renderer.get());
            if (last && last->source().preview == editor.preview_mode)
                ::canvas::pool::start_drawing_compared(last->source(), layout->page_scenes,
                                                       ::canvas::view::shown_tile_boxes(canvas));
            auto source = std::make_shared<const TileSource>(
                canvas_snapshot(*layout, editor.raster_cache, editor.preview_mode, pasteboard,
                                last ? &last->source() : nullptr));
            // The pages' box from the chunks' bounds, unless some placement has no page there.
            const std::optional<geometry::Rect> placed = source->pages.size() == layout->placements.size()
                                                             ? layout::scene::placed_box(*source)
                                                             : std::nullopt;
            const geometry::Rect world =
                placed ? placed->inflated(kWorldMargin) : canvas_world_rect(layout->placements);
            auto renderer = std::make_shared<const ::canvas::pool::SourceTileRenderer>(std::move(source));
            ::canvas::view::install_snapshot(canvas, ccx, world.top_left(), world.bottom_right(), renderer,
                                             generation);
        });
    if (replaced) cx.app().release_after_frame(std::move(replaced));
    if (const auto& factory = editor.canvas.read(cx.app()).image_factory)
        cx.app()
            .spawn(
                give_back_tile_buffers_when_idle(cx.app(), cx.weak_entity(), generation, factory->buffers()))
            .detach();
    editor.caret_shown = true;
    window.refresh();
}

void show_page(Editor& editor, std::size_t page, bool spread, gui::Window&, EditorContext& cx) {
    const StepLayout* layout = shown_layout(editor);
    if (!layout) return;
    const auto found = std::ranges::find(layout->placements, page, &PagePlacement::page_index);
    if (found == layout->placements.end()) return;
    const auto rect_of = [](const PagePlacement& p) {
        return geometry::Rect::from_corners({p.x, p.y}, {p.x + p.width, p.y + p.height});
    };
    geometry::Rect rect = rect_of(*found);
    if (spread)
        for (const PagePlacement& p : layout->placements)
            if (p.spread == found->spread) rect = rect.united(rect_of(p));
    if (DocumentTab* tab = editor.current(); tab && tab->current_page != page) {
        tab->current_page = page;
        cx.notify();
    }
    // update_canvas passes no time while reduce motion is on, so the view moves at once. It moves at once
    // too to a page beyond the view's neighbourhood, and while the last move still runs: sliding past
    // hundreds of pages shows nothing anyone could follow, and a held Page Down must not trail behind.
    hand_over(editor, cx.app(),
              [&](::canvas::view::TileCanvas& canvas, auto& ccx, std::optional<gui::Instant> now) {
                  const geometry::Rect seen = ::canvas::visible_doc_rect(canvas.viewport);
                  const bool near = seen.inflated(seen.y1 - seen.y0).intersects(rect);
                  const bool moving = canvas.viewport.animation.has_value();
                  const bool jumps = !near || moving;
                  ::canvas::view::canvas_zoom_to_rect(canvas, ccx, rect, jumps ? std::nullopt : now);
                  // The new view's tiles are drawn while the frame that shows them is laid out.
                  if (jumps)
                      ::canvas::view::start_tile_jobs(canvas, ::canvas::view::frame_keys(canvas).visible,
                                                      canvas.in_flight_limit);
              });
}

void turn_to_page(Editor& editor, std::size_t page, gui::Window& window, EditorContext& cx) {
    const StepLayout* layout = shown_layout(editor);
    DocumentTab* tab = editor.current();
    if (!layout || !tab) return;
    const auto rect_of_page = [&](std::size_t index) -> std::optional<geometry::Rect> {
        const auto found = std::ranges::find(layout->placements, index, &PagePlacement::page_index);
        if (found == layout->placements.end()) return std::nullopt;
        return geometry::Rect::from_corners({found->x, found->y},
                                            {found->x + found->width, found->y + found->height});
    };
    const auto to = rect_of_page(page);
    if (!to) return;
    const auto from = rect_of_page(tab->current_page);
    if (!from) {
        show_page(editor, page, false, window, cx);
        return;
    }
    if (tab->current_page != page) {
        tab->current_page = page;
        cx.notify();
    }
    // As show_page: at once beyond the view's neighbourhood and while the last move still runs.
    hand_over(editor, cx.app(),
              [&](::canvas::view::TileCanvas& canvas, auto& ccx, std::optional<gui::Instant> now) {
                  const geometry::Rect seen = ::canvas::visible_doc_rect(canvas.viewport);
                  const bool near = seen.inflated(seen.y1 - seen.y0).intersects(*to);
                  const bool moving = canvas.viewport.animation.has_value();
                  ::canvas::view::canvas_turn_to_rect(canvas, ccx, *from, *to,
                                                      near && !moving ? now : std::nullopt);
              });
}

void restore_canvas_view(Editor& editor, gui::Window& window, EditorContext& cx) {
    editor.gesture.reset();
    editor.transient.reset();
    std::optional<::canvas::Viewport> saved;
    if (const DocumentTab* tab = editor.current()) saved = tab->saved_view;
    hand_over(editor, cx.app(),
              [&](::canvas::view::TileCanvas& canvas, auto& ccx, std::optional<gui::Instant>) {
                  ::canvas::view::restore_viewport(canvas, ccx, saved);
              });
    refresh_canvas(editor, window, cx);
    editor.tool_chosen = true;
    window.refresh();
}

void fill_canvas_services(EditorServices& services) {
    services.canvas_refresh = refresh_canvas;
    services.show_page = show_page;
    services.turn_to_page = turn_to_page;
    services.restore_canvas_view = restore_canvas_view;
}

}  // namespace quirel_app::editor::canvas_edit

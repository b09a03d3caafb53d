#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_set>
#include <vector>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "base/part_times.hpp"
#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "canvas/view/tile_jobs.hpp"
#include "gui/window.hpp"

namespace canvas::view {

namespace {

constexpr std::int64_t kMostTilesPerLevel = 16384;
constexpr double kLowestIndex = -1073741824.0;  // −2^30
constexpr double kHighestIndex = 1073741823.0;  // 2^30 − 1

std::int32_t tile_index(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, kLowestIndex, kHighestIndex));
}

struct LevelBox {
    double min_x, min_y, max_x, max_y;
};

// The world's corners in level pixels: scaled by 2^L and turned with the view.
LevelBox world_box(const geometry::Rect& world, double scale, double rotation) {
    const double cos = std::cos(rotation), sin = std::sin(rotation);
    const geometry::Point corners[] = {
        {world.x0, world.y0}, {world.x1, world.y0}, {world.x1, world.y1}, {world.x0, world.y1}};
    LevelBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const geometry::Point& p : corners) {
        const double x = scale * (cos * p.x - sin * p.y), y = scale * (sin * p.x + cos * p.y);
        box.min_x = std::fmin(box.min_x, x);
        box.max_x = std::fmax(box.max_x, x);
        box.min_y = std::fmin(box.min_y, y);
        box.max_y = std::fmax(box.max_y, y);
    }
    return box;
}

TileRange tiles_of(const LevelBox& box, double tile_size) {
    TileRange range{
        tile_index(std::floor(box.min_x / tile_size)), tile_index(std::ceil(box.max_x / tile_size) - 1),
        tile_index(std::floor(box.min_y / tile_size)), tile_index(std::ceil(box.max_y / tile_size) - 1)};
    return range;
}

// Compares like IEEE 754 totalOrder.
std::int64_t total_order_key(double d) {
    auto bits = std::bit_cast<std::int64_t>(d);
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

double snap(double v, double scale) {
    return std::round(v * scale) / scale;
}

struct FallbackTile {
    TileKey key;
    bool current = false;
    TileImage image;
};

void append_rows(const TileRange& range, std::int32_t level, std::uint64_t rotation,
                 std::vector<TileKey>& keys, const TileRange* skip = nullptr) {
    for (std::int32_t y = range.y0; y <= range.y1; ++y) {
        for (std::int32_t x = range.x0; x <= range.x1; ++x) {
            if (skip && skip->contains(x, y)) continue;
            keys.push_back({level, rotation, x, y});
        }
    }
}

// Tile pixels a frame may draw again itself: a tile's worth for every two cores, as they are drawn side by
// side. Those of lines a Return moved and copied instead are not counted. An edit that changes more of the
// tiles in view leaves those past this to the render pool and a second whole frame.
double most_pixels_repaired_in_frame() {
    const double tiles = std::max(1, tbb::this_task_arena::max_concurrency() / 2);
    return tiles * 512.0 * 512.0;
}
constexpr double kPixelsRepairedAlone = 64.0 * 1024.0;

// The tiles in view that an edit changed in a few places are drawn again here, when that is little:
// drawing the whole window once more for their arrival costs more than the pixels themselves. Each
// tile is drawn on its own, so a larger repair is drawn side by side, as the render pool draws tiles.
// Gives the number of tiles repaired.
std::size_t repair_in_frame(TileCanvas& canvas, std::span<const TileKey> visible) {
    const auto* repairing = dynamic_cast<const pool::RepairingTileRenderer*>(canvas.renderer.get());
    if (!repairing || !canvas.pool) return 0;
    struct Repair {
        TileKey key;
        pool::TileRequest request;
        TileImage image;
        std::uint64_t bytes = 0;
    };
    std::vector<Repair> repairs;
    double budget = most_pixels_repaired_in_frame();
    double changed = 0;  // the repairs' pixels the edit changed, copied or drawn
    for (const TileKey& key : visible) {
        const CacheEntry* entry = cache_lookup(canvas.cache, key);
        const auto repair = repairing->repairs().find(key);
        if (!entry || entry->generation == canvas.generation || canvas.in_flight.contains(key) ||
            repair == repairing->repairs().end())
            continue;
        const pool::TileRequest request = pool::tile_request(key, canvas.generation, canvas.tile_size);
        // The lines a Return moved, most of its tiles, are copied from the earlier rendering: a tile's cost
        // is what it draws, and counting the copies left a tile in view to a job and a second frame.
        const double drawn = repairing->pixels_to_draw(request);
        if (drawn > budget) continue;
        budget -= drawn;
        const double side = canvas.tile_size;
        for (const geometry::Rect& area : repair->second.areas) {
            const geometry::Rect r = request.tile.transform.apply(area);
            changed += std::max(0.0, std::min(r.x1, side) - std::max(r.x0, 0.0)) *
                       std::max(0.0, std::min(r.y1, side) - std::max(r.y0, 0.0));
        }
        repairs.push_back({key, request, nullptr, 0});
    }
    const bool side_by_side = changed > kPixelsRepairedAlone;
    auto draw = [&](std::size_t i) {
        Repair& repair = repairs[i];
        auto drawn = repairing->render_for_frame(
            repair.request,
            side_by_side ? layout::scene::RepairWait::beside_others : layout::scene::RepairWait::alone);
        if (!drawn || drawn->width != canvas.tile_size || drawn->height != canvas.tile_size) return;
        auto made = canvas.image_factory->make_image(std::move(*drawn), repairing->base_of(repair.key));
        repair.image = std::move(made.image);
        repair.bytes = made.bytes;
    };
    // Its buffers are kept from the render pool's jobs that follow the frame, for the next key's repair.
    std::optional<pool::TileBuffers::ViewRepair> view_repair;
    if (!repairs.empty() && canvas.image_factory && canvas.image_factory->buffers())
        view_repair.emplace(*canvas.image_factory->buffers());
    // A typed key's repair, a few lines, is quicker on this thread than woken workers and their waits.
    if (!side_by_side) {
        for (std::size_t i = 0; i < repairs.size(); ++i) draw(i);
    } else {
        // Isolated: while it waits, this thread takes no other work, such as an export's. A tile's large
        // area is drawn in strips beside the others.
        tbb::this_task_arena::isolate([&] { tbb::parallel_for(std::size_t{0}, repairs.size(), draw); });
    }
    view_repair.reset();
    base::count_part(base::Counted::tiles_repaired, std::int64_t(repairs.size()));
    base::count_part(base::Counted::pixels_repaired, std::int64_t(changed));
    for (Repair& repair : repairs)
        if (repair.image)
            insert_tile(
                canvas.cache, canvas.in_flight,
                {std::move(repair.image), repair.bytes, ++canvas.job_counter, repair.key, canvas.generation});
    return repairs.size();
}

constexpr auto kLongestWaitForView = std::chrono::milliseconds(16);

// Some tiles in view are being drawn with no tile of theirs kept, and no tile of another level is kept
// near the view to stand in for them: the frame would show holes.
bool holes_in_view(const TileCanvas& canvas, std::span<const TileKey> visible, std::int32_t level) {
    const auto hole = [&](const TileKey& key) {
        return canvas.in_flight.contains(key) && cache_lookup(canvas.cache, key) == nullptr;
    };
    if (std::none_of(visible.begin(), visible.end(), hole)) return false;
    return std::none_of(canvas.cache.entries.begin(), canvas.cache.entries.end(), [&](const auto& item) {
        const std::int64_t apart = std::abs(std::int64_t{item.first.level} - level);
        return apart >= 1 && apart <= 6;
    });
}

// Files finished tiles until none in view is still being drawn or the deadline passes.
void wait_for_tiles(TileCanvas& canvas, std::span<const TileKey> visible,
                    std::chrono::steady_clock::time_point deadline) {
    const auto drawing = [&](const TileKey& key) { return canvas.in_flight.contains(key); };
    while (std::any_of(visible.begin(), visible.end(), drawing)) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        auto tile = canvas.receiver->recv_for(left);
        if (!tile) return;
        insert_tile(canvas.cache, canvas.in_flight, std::move(*tile));
    }
}

}  // namespace

bool all_current(const TileCanvas& canvas, std::span<const TileKey> keys) {
    return std::all_of(keys.begin(), keys.end(), [&](const TileKey& key) {
        const CacheEntry* entry = cache_lookup(canvas.cache, key);
        return entry && entry->generation == canvas.generation;
    });
}

void start_tile_jobs(TileCanvas& canvas, std::span<const TileKey> keys, std::size_t most) {
    if (!canvas.renderer) return;  // nothing given to draw yet
    for (const TileKey& key : keys) {
        if (most == 0 || canvas.in_flight.size() >= canvas.in_flight_limit) return;
        if (const CacheEntry* entry = cache_lookup(canvas.cache, key);
            entry && entry->generation == canvas.generation)
            continue;
        if (canvas.in_flight.contains(key)) continue;
        --most;
        const std::uint64_t job_id = ++canvas.job_counter;
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        canvas.in_flight[key] = InFlightEntry{cancel, job_id, canvas.generation};
        pool::TileJob job{std::move(cancel),
                          canvas.renderer,
                          canvas.image_factory,
                          canvas.sender,
                          pool::tile_request(key, canvas.generation, canvas.tile_size),
                          job_id,
                          key};
        pool::spawn_tile_job(canvas.pool, std::move(job));
    }
}

void start_later_tile_jobs(TileCanvas& canvas, const FrameKeys& keys) {
    if (!all_current(canvas, keys.visible)) return;
    const std::size_t limit = std::max<std::size_t>(1, canvas.in_flight_limit / 8);
    std::size_t running = 0;
    for (const TileKey& key : keys.later) running += canvas.in_flight.contains(key) ? 1 : 0;
    if (running < limit) start_tile_jobs(canvas, keys.later, limit - running);
}

std::optional<TileRange> visible_tile_range(const TileCanvas& canvas, const Viewport& viewport,
                                            std::int32_t level) {
    const double k = viewport.zoom / std::ldexp(1.0, level);
    const double tile = canvas.tile_size;
    double min_x = std::min(-viewport.pan_x, viewport.view_width - viewport.pan_x) / k;
    double max_x = std::max(-viewport.pan_x, viewport.view_width - viewport.pan_x) / k;
    double min_y = std::min(-viewport.pan_y, viewport.view_height - viewport.pan_y) / k;
    double max_y = std::max(-viewport.pan_y, viewport.view_height - viewport.pan_y) / k;
    if (canvas.world) {
        const LevelBox box = world_box(*canvas.world, std::ldexp(1.0, level), viewport.rotation);
        min_x = std::max(min_x, box.min_x);
        min_y = std::max(min_y, box.min_y);
        max_x = std::max(std::min(max_x, box.max_x), min_x);
        max_y = std::max(std::min(max_y, box.max_y), min_y);
    }
    if (!(max_x > min_x) || !(max_y > min_y) || !std::isfinite(min_x) || !std::isfinite(min_y))
        return std::nullopt;
    TileRange range = tiles_of({min_x, min_y, max_x, max_y}, tile);
    range.x1 = std::max(range.x1, range.x0);
    range.y1 = std::max(range.y1, range.y0);
    if (range.count() > kMostTilesPerLevel) return std::nullopt;
    return range;
}

FrameKeys frame_keys(const TileCanvas& canvas) {
    const Viewport& viewport = canvas.viewport;
    FrameKeys keys;
    const std::int32_t level = tile_level(viewport.zoom, viewport.device_scale);
    const std::uint64_t rotation = std::bit_cast<std::uint64_t>(viewport.rotation);
    const double tile = canvas.tile_size;
    const double k = viewport.zoom / std::ldexp(1.0, level);

    // Nearest to the view centre first; equal distances keep row order.
    std::vector<TileKey>& visible = keys.visible;
    keys.level = level;
    keys.range = visible_tile_range(canvas, viewport, level);
    const std::optional<TileRange>& range = keys.range;
    if (range) {
        append_rows(*range, level, rotation, visible);
        std::vector<std::pair<std::int64_t, TileKey>> by_distance;
        by_distance.reserve(visible.size());
        for (const TileKey& key : visible) {
            const double distance =
                std::hypot(viewport.pan_x + (key.x + 0.5) * tile * k - viewport.view_width / 2,
                           viewport.pan_y + (key.y + 0.5) * tile * k - viewport.view_height / 2);
            by_distance.emplace_back(total_order_key(distance), key);
        }
        std::stable_sort(by_distance.begin(), by_distance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < visible.size(); ++i) visible[i] = by_distance[i].second;
    }

    std::vector<TileKey>& later = keys.later;
    if (range) {
        TileRange ring{std::max(range->x0 - 1, -(1 << 30)), std::min(range->x1 + 1, (1 << 30) - 1),
                       std::max(range->y0 - 1, -(1 << 30)), std::min(range->y1 + 1, (1 << 30) - 1)};
        if (canvas.world) {
            const TileRange world =
                tiles_of(world_box(*canvas.world, std::ldexp(1.0, level), viewport.rotation), tile);
            ring = {std::max(ring.x0, world.x0), std::min(ring.x1, world.x1), std::max(ring.y0, world.y0),
                    std::min(ring.y1, world.y1)};
        }
        if (ring.x1 >= ring.x0 && ring.y1 >= ring.y0 && ring.count() <= kMostTilesPerLevel) {
            append_rows(ring, level, rotation, later, &*range);
        }
    }
    if (level >= -19) {
        if (const auto coarser = visible_tile_range(canvas, viewport, level - 1)) {
            append_rows(*coarser, level - 1, rotation, later);
        }
    }

    return keys;
}

void drop_far_tiles(TileCanvas& canvas) {
    const Viewport& viewport = canvas.viewport;
    const std::uint64_t rotation = std::bit_cast<std::uint64_t>(viewport.rotation);
    std::vector<std::pair<std::int32_t, std::optional<TileRange>>> near;  // by level, as met
    const auto near_range = [&](std::int32_t level) -> std::optional<TileRange> {
        for (const auto& [l, range] : near)
            if (l == level) return range;
        std::optional<TileRange> range = visible_tile_range(canvas, viewport, level);
        if (range) {
            const std::int32_t dx = (range->x1 - range->x0 + 2) / 2;
            const std::int32_t dy = (range->y1 - range->y0 + 2) / 2;
            range = TileRange{range->x0 - dx, range->x1 + dx, range->y0 - dy, range->y1 + dy};
        }
        return near.emplace_back(level, range).second;
    };
    drop_tiles(canvas.cache, [&](const TileKey& key) {
        if (key.rotation != rotation) return false;
        const std::optional<TileRange> range = near_range(key.level);
        return range && range->contains(key.x, key.y);
    });
}

void drop_finer_levels(TileCanvas& canvas) {
    // A finer level holds four times the tiles of the one above it over the same view: after a zoom out,
    // those two and more levels in would fill the budget with tiles a step of zoom in cannot reach.
    const std::int32_t finest = tile_level(canvas.viewport.zoom, canvas.viewport.device_scale) + 1;
    drop_tiles(canvas.cache, [&](const TileKey& key) { return key.level <= finest; });
}

TileFrame tile_canvas_frame(TileCanvas& canvas, gui::Window& window, gui::App& app) {
    Viewport& viewport = canvas.viewport;
    if (const auto& bounds = canvas.bounds_cell->bounds) {
        resize_view(viewport, bounds->size.width, bounds->size.height, window.scale_factor());
    }
    if (advance_animation(viewport, app.now())) window.request_animation_frame();
    while (auto tile = canvas.receiver->try_recv())
        insert_tile(canvas.cache, canvas.in_flight, std::move(*tile));

    FrameKeys keys = frame_keys(canvas);
    drop_far_tiles(canvas);
    const std::int32_t level = keys.level;
    const std::uint64_t rotation = std::bit_cast<std::uint64_t>(viewport.rotation);
    const double tile = canvas.tile_size;
    const std::vector<TileKey>& visible = keys.visible;

    const std::size_t repaired = repair_in_frame(canvas, visible);

    std::unordered_set<TileKey, TileKeyHash> wanted(visible.begin(), visible.end());
    wanted.insert(keys.later.begin(), keys.later.end());
    std::erase_if(canvas.in_flight, [&](const auto& item) {
        const auto& [key, entry] = item;
        if (entry.generation == canvas.generation && wanted.contains(key)) return false;
        entry.cancel->store(true, std::memory_order_relaxed);
        return true;
    });

    for (const TileKey& key : keys.later)
        if (const CacheEntry* entry = cache_lookup(canvas.cache, key);
            entry && entry->generation == canvas.generation)
            (void)cache_get(canvas.cache, key);
    start_tile_jobs(canvas, visible, canvas.in_flight_limit);
    // A view too large for its own level shows the coarser one alone.
    if (!keys.range) start_tile_jobs(canvas, keys.later, canvas.in_flight_limit);
    // A view that jumped where its tiles are not kept would show holes for a frame, and the tiles, drawn
    // side by side, come sooner than that frame is drawn: it waits for them a while.
    if (keys.range && !viewport.animation && holes_in_view(canvas, visible, keys.level))
        wait_for_tiles(canvas, visible, std::chrono::steady_clock::now() + kLongestWaitForView);
    const bool complete = keys.range.has_value() && all_current(canvas, visible);
    // Until the view's own level is in, the finer tiles are what stands in for it.
    if (complete) drop_finer_levels(canvas);
    // After an edit the tiles around the view, and the coarser level's, are drawn once the frame that shows
    // it is on the screen: drawn now, they would take the cores and memory that frame's own drawing needs.
    if (repaired == 0 ||
        !canvas.waker.after_frame_shows(app, [](TileCanvas& c) { start_later_tile_jobs(c, frame_keys(c)); }))
        start_later_tile_jobs(canvas, keys);

    TileFrame frame;
    frame.bounds = canvas.bounds_cell;
    frame.level = level;
    frame.complete = complete;
    canvas.shown_complete = complete;
    const double scale = viewport.device_scale;
    auto rectangle = [&](const TileKey& key) {
        const double kk = viewport.zoom / std::ldexp(1.0, key.level);
        const double ax = snap(viewport.pan_x + key.x * tile * kk, scale);
        const double ay = snap(viewport.pan_y + key.y * tile * kk, scale);
        const double bx = snap(viewport.pan_x + (key.x + 1.0) * tile * kk, scale);
        const double by = snap(viewport.pan_y + (key.y + 1.0) * tile * kk, scale);
        return PaintTile{std::fmin(ax, bx), std::fmin(ay, by), std::fmax(ax, bx), std::fmax(ay, by), nullptr};
    };
    // Other levels show only where this level has no tile at all: under a tile of this level, even a
    // stale one, they would be hidden, and scaling them up to the whole view costs more than the frame.
    std::vector<PaintTile> missing;
    if (!complete)
        for (const TileKey& key : visible)
            if (!cache_lookup(canvas.cache, key)) missing.push_back(rectangle(key));
    const auto over_missing = [&](const PaintTile& p) {
        return std::any_of(missing.begin(), missing.end(), [&](const PaintTile& m) {
            return p.x0 < m.x1 && m.x0 < p.x1 && p.y0 < m.y1 && m.y0 < p.y1;
        });
    };
    if (!missing.empty() && !canvas.cache.entries.empty()) {
        std::vector<FallbackTile> fallback;
        for (const auto& [key, entry] : canvas.cache.entries) {
            const std::int64_t apart = std::abs(std::int64_t{key.level} - level);
            if (key.rotation != rotation || apart < 1 || apart > 6) continue;
            fallback.push_back({key, entry.generation == canvas.generation, entry.image});
        }
        // Stale before current, coarse before fine, then key order.
        std::sort(fallback.begin(), fallback.end(), [](const FallbackTile& a, const FallbackTile& b) {
            return std::tie(a.current, a.key) < std::tie(b.current, b.key);
        });
        for (FallbackTile& f : fallback) {
            PaintTile paint = rectangle(f.key);
            if (paint.x1 > 0 && paint.y1 > 0 && paint.x0 < viewport.view_width &&
                paint.y0 < viewport.view_height && over_missing(paint)) {
                paint.image = std::move(f.image);
                frame.tiles.push_back(std::move(paint));
            }
        }
    }
    for (const TileKey& key : visible) {
        if (TileImage image = cache_get(canvas.cache, key)) {
            PaintTile paint = rectangle(key);
            paint.image = std::move(image);
            frame.tiles.push_back(std::move(paint));
        }
    }

    // The framework keeps no texture atlas: releasing the reference is all there is to drop.
    (void)take_images_to_release(canvas.cache);
    return frame;
}

}  // namespace canvas::view

#include <gtest/gtest.h>

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/pool/scene_changes.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "canvas/view/tile_changes.hpp"
#include "layout/scene/page_raster.hpp"
#include "text_engine/font_bytes.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"

namespace canvas {
namespace {

using geometry::Rect;
using layout::scene::GlyphRunNode;
using layout::scene::PageScene;
using layout::scene::TileSource;

constexpr double kSize = 40.0;   // points an em
constexpr double kEdge = 512.0;  // where four tiles meet, at levels 0 and 1

text_engine::FontHandle font(const char* file, std::optional<float> skew = std::nullopt) {
    const std::string path = std::string("/usr/share/fonts/truetype/") + file;
    if (!std::filesystem::exists(path)) return nullptr;
    auto face = text_engine::open_face(text_engine::read_font_bytes(path), 0);
    return face ? text_engine::new_font_handle(face, "DejaVu", skew, 1, 0, false) : nullptr;
}

// A character's glyph with its outline's box (font units, y up) and advance (points).
struct Glyph {
    std::uint32_t id = 0;
    Rect ink;
    double advance = 0;
};

Glyph glyph(const text_engine::FontHandle& f, std::uint32_t ch) {
    Glyph out;
    out.id = text_engine::glyph_for_char(f, ch).value_or(0);
    text_engine::PathPen pen;
    text_engine::draw_glyph_outline(*f->face, out.id, pen);
    out.ink = layout::scene::make_glyph_outline(pen.take_path()).bounds.value_or(Rect{});
    out.advance = hb_font_get_glyph_h_advance(f->face->hb_font(), out.id) * kSize / f->metrics.units_per_em;
    return out;
}

struct Placed {
    std::uint32_t ch;
    double x, y;  // each a float's value
};

GlyphRunNode run(const text_engine::FontHandle& f, const std::vector<Placed>& glyphs) {
    GlyphRunNode node;
    node.font = f;
    node.font_size = kSize;
    for (const Placed& g : glyphs) node.add_glyph(glyph(f, g.ch).id, float(g.x), float(g.y), "x");
    return node;
}

std::shared_ptr<const TileSource> page(std::vector<layout::scene::SceneNode> nodes,
                                       const std::shared_ptr<layout::scene::RasterCache>& cache) {
    auto scene = std::make_shared<PageScene>();
    scene->width = 1000;
    scene->height = 800;
    scene->bleed_box = {0, 0, 1000, 800};
    scene->nodes = std::move(nodes);
    auto source = std::make_shared<TileSource>();
    source->pages.push_back({{0, 0, 1000, 800, 0, 0}, scene});
    source->cache = cache;
    return source;
}

// Glyphs typed at the end of a line, each placed so that only its ink, not its advance or the line's
// height, crosses a tile edge. The tiles brought up from the areas found, as the canvas chooses them,
// must come out as whole renders of the new page, and every tile left alone as it was.
TEST(GlyphChangeAreas, TightAreasStillTakeInEveryPixelAGlyphChanges) {
    const auto upright = font("dejavu/DejaVuSans.ttf");
    const auto serif = font("dejavu/DejaVuSerif.ttf");
    // Leaning right: the rasteriser takes a point's x back by the skew's tangent times its height.
    const auto slanted = font("dejavu/DejaVuSans.ttf", -20.0f);
    if (!upright || !serif || !slanted) GTEST_SKIP() << "no DejaVu fonts";
    const double k = kSize / upright->metrics.units_per_em;
    const Glyph ring_acute = glyph(upright, 0x1FA), f_slanted = glyph(slanted, 'f'), g = glyph(upright, 'g');
    const Glyph serif_j = glyph(serif, 'j');
    struct Case {
        const char* name;
        text_engine::FontHandle font;
        std::vector<Placed> before, after;
        std::vector<TileKey> crossed;    // tiles the changed glyphs' ink reaches across an edge
        std::vector<TileKey> untouched;  // tiles the change must leave alone
    };
    // A second mark stacked on a capital's ring and acute, as mark positioning raises it: above the em.
    const Glyph acute = glyph(upright, 0x301);
    const double raised = 0.5 * kSize;
    ASSERT_GT(acute.ink.y1 * k + raised, kSize);
    // Baselines and origins from the glyph's own ink: its edge a point past the tile's.
    const double accent_baseline = kEdge + acute.ink.y1 * k + raised - 1.0;
    const double f_x = kEdge - f_slanted.ink.x1 * k - 3.0;  // upright, short of the edge; slanted, past it
    const double g_baseline = kEdge + g.ink.y0 * k + 1.0;
    ASSERT_LT(serif_j.ink.x0, 0.0);  // the hook reaches back left of its origin
    const double j_x = kEdge - 1.0 - serif_j.ink.x0 * k;
    const Glyph a = glyph(upright, 'a');
    const double a_x = kEdge - 4.0 - a.ink.x1 * k;
    // A word crossing the edge, on no quarter pixel's edge at either level, and the same a float's error
    // or two across.
    const float word = 502.03f;
    const auto nudge = [](float x) { return std::nextafter(std::nextafter(x, 1e6f), 1e6f); };
    // On a quarter pixel's edge at level 0, and between two at level 1.
    const float on_edge = 600.125f, short_of = std::nextafter(on_edge, 0.0f),
                past = std::nextafter(on_edge, 1e6f);
    const std::vector<Case> cases{
        {"an accent above the line box",
         upright,
         {{'a', kEdge - 100, accent_baseline}},
         {{'a', kEdge - 100, accent_baseline},
          {0x1FA, kEdge - 75, accent_baseline},
          {0x301, kEdge - 75 + ring_acute.advance, accent_baseline - raised}},
         {{0, 0, 0, 0}, {1, 0, 1, 1}},
         {{0, 0, 1, 1}, {1, 0, 2, 2}}},
        {"a slanted letter's overhang into the next tile",
         slanted,
         {{'a', f_x - 30, 300}},
         {{'a', f_x - 30, 300}, {'f', f_x, 300}},
         {{0, 0, 1, 0}, {1, 0, 2, 1}},
         {}},
        {"a descender across a tile's bottom",
         upright,
         {{'a', kEdge - 100, g_baseline}},
         {{'a', kEdge - 100, g_baseline}, {'g', kEdge - 70, g_baseline}},
         {{0, 0, 0, 1}, {1, 0, 1, 2}},
         {{0, 0, 1, 0}, {0, 0, 1, 1}}},
        {"a glyph reaching left of its origin",
         serif,
         {{'a', j_x + 30, 300}},
         {{'j', j_x, 300}, {'a', j_x + 30, 300}},
         {{0, 0, 0, 0}, {1, 0, 1, 1}},
         {}},
        {"a line's last word nudged by a float's error",
         upright,
         {{'a', 400, 300}, {'a', word, 300}, {'a', word + 25, 300}},
         {{'a', 400, 300}, {'e', 425, 300}, {'a', nudge(word), 300}, {'a', nudge(word + 25), 300}},
         {},
         {{0, 0, 1, 0}, {1, 0, 2, 1}}},
        {"a glyph nudged across a quarter pixel",
         upright,
         {{'a', 400, 300}, {'a', short_of, 300}},
         {{'e', 400, 300}, {'a', past, 300}},
         {{0, 0, 1, 0}},
         {{1, 0, 2, 1}}},
        // Its ink a few points short of the edge, a letter typed at a line's end leaves the tile beside
        // alone.
        {"a letter short of the edge",
         upright,
         {{'a', a_x - 25, 300}},
         {{'a', a_x - 25, 300}, {'a', a_x, 300}},
         {},
         {{0, 0, 1, 0}, {1, 0, 2, 1}}},
    };
    const TileKey keys[] = {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1},
                            {1, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 1, 2}, {1, 0, 2, 2}};
    for (const Case& c : cases) {
        const auto cache = std::make_shared<layout::scene::RasterCache>();
        const auto before = page({run(c.font, c.before)}, cache);
        const auto after = page({run(c.font, c.after)}, cache);
        const std::vector<Rect> everywhere{{-1e6, -1e6, 1e6, 1e6}};
        std::vector<pool::NudgedGlyph> nudged;
        const auto areas = pool::changed_areas(*before, *after, everywhere, nullptr, &nudged);
        ASSERT_TRUE(areas) << c.name;
        TileCache tiles;
        for (const TileKey& key : keys) {
            auto old = pool::SourceTileRenderer(before).render(pool::tile_request(key, 1, 512), {});
            ASSERT_TRUE(old) << c.name;
            tiles.entries[key] = CacheEntry{
                key, std::make_shared<const gui::Image>(gui::Image{512, 512, std::move(old->pixels)}), 1, 0,
                0};
        }
        const pool::TileRepairs repairs = view::tile_repairs(tiles, nullptr, 1, *areas, 512, {}, nudged);
        const pool::RepairingTileRenderer repairing(std::make_shared<const pool::SourceTileRenderer>(after),
                                                    repairs);
        for (const TileKey& key : keys) {
            const std::string name = std::string(c.name) + ", tile " + std::to_string(key.level) + " " +
                                     std::to_string(key.x) + " " + std::to_string(key.y);
            const auto request = pool::tile_request(key, 2, 512);
            const auto whole = pool::SourceTileRenderer(after).render(request, {});
            ASSERT_TRUE(whole) << name;
            const bool differs = whole->pixels != tiles.entries.at(key).image->pixels;
            if (std::ranges::find(c.crossed, key) != c.crossed.end()) {
                EXPECT_TRUE(differs) << name << ": the change does not reach it";
            }
            if (!repairs.contains(key)) {
                EXPECT_FALSE(differs) << name << ": changed but not repaired";
                continue;
            }
            const auto redrawn = repairing.render(request, {});
            ASSERT_TRUE(redrawn) << name;
            EXPECT_EQ(redrawn->same_as_base, !differs) << name;
            if (!redrawn->same_as_base) {
                EXPECT_TRUE(redrawn->pixels == whole->pixels) << name;
            }
        }
        for (const TileKey& key : c.untouched)
            EXPECT_FALSE(repairs.contains(key))
                << c.name << ", tile " << key.level << " " << key.x << " " << key.y;
    }
}

}  // namespace
}  // namespace canvas

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/group_extent.hpp"
#include "gui/tests/harness.hpp"
#include "gui/text.hpp"

namespace gui {
namespace {

using testing::FunctionView;
using testing::Harness;

TEST(Painting, StateStylesFollowHoverGroupPressAndKeyboardFocus) {
    FocusHandle focus;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .child(div()
                       .id("row")
                       .group("row")
                       .w(px(100))
                       .h(px(40))
                       .bg(rgb(0x101010))
                       .hover(style().bg(rgb(0x202020)))
                       .active(style().bg(rgb(0x303030)))
                       .child(div()
                                  .id("icon")
                                  .m(px(10))
                                  .w(px(20))
                                  .h(px(20))
                                  .bg(rgb(0x0000aa))
                                  .group_hover("row", style().bg(rgb(0x00aa00)))))
            .child(div()
                       .id("field")
                       .m(px(20))
                       .w(px(60))
                       .h(px(20))
                       .bg(rgb(0xeeeeee))
                       .track_focus(focus)
                       .focus_visible(style().shadow({BoxShadow{rgb(0xff0000), {0, 0}, 0, 4}})))
            .into_element();
    });
    focus = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    EXPECT_EQ(h.pixel(2, 2), 0x101010u);
    EXPECT_EQ(h.pixel(15, 15), 0x0000aau);
    input.move_to({90, 30});
    EXPECT_EQ(h.pixel(2, 2), 0x202020u);
    EXPECT_EQ(h.pixel(15, 15), 0x00aa00u) << "the group's hover styles its child";
    input.mouse_down({90, 30});
    EXPECT_EQ(h.pixel(2, 2), 0x303030u);
    input.mouse_up({90, 30});
    EXPECT_EQ(h.pixel(2, 2), 0x202020u);

    const Bounds field = *input.bounds_of("field");
    const int ring_x = static_cast<int>(field.left()) - 2, ring_y = static_cast<int>(field.center().y);
    input.click("field");
    EXPECT_EQ(h.pixel(ring_x, ring_y), 0xffffffu) << "no ring for focus from the mouse";
    h.window().blur();
    input.press("tab");
    EXPECT_EQ(h.pixel(ring_x, ring_y), 0xff0000u) << "a ring for focus from the keyboard";
}

TEST(Painting, OpacityVisibilityRemsAndIconTint) {
    Harness h([&](Window& w, Context<FunctionView>&) {
        w.set_rem_size(20);
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .flex_col()
            .child(div().id("half").w(rems(2)).h(px(10)).bg(rgb(0x000000)).opacity(0.5f))
            .child(div().id("hidden").w(px(10)).h(px(10)).bg(rgb(0xff0000)).invisible())
            .child(div().id("gone").w(px(10)).h(px(10)).bg(rgb(0xff0000)).hidden())
            .child(div()
                       .id("after")
                       .h(px(10))
                       .text_color(rgb(0x00ff00))
                       .child(svg().path("icons/check.svg").size(px(24))))
            .into_element();
    });
    auto input = h.input();
    EXPECT_FLOAT_EQ(input.bounds_of("half")->size.width, 40);
    const std::uint32_t grey = h.pixel(5, 5);
    EXPECT_NEAR(static_cast<int>(grey & 0xff), 128, 2);
    EXPECT_FALSE(input.bounds_of("hidden")) << "an invisible box draws nothing";
    EXPECT_EQ(h.pixel(5, 15), 0xffffffu);
    EXPECT_FLOAT_EQ(input.bounds_of("after")->top(), 20)
        << "invisible keeps its space, display none does not";
    bool tinted = false;
    for (int y = 20; y < 30; ++y) {
        for (int x = 0; x < 24; ++x) tinted = tinted || h.pixel(x, y) == 0x00ff00u;
    }
    EXPECT_TRUE(tinted) << "the icon is drawn in the current text colour";
}

TEST(Painting, DeferredLayersDrawAboveAndAnchoredLayersSnapIntoTheWindow) {
    Bounds canvas_bounds;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .child(div().w(px(50)).h(px(50)).child(
                deferred(div().id("over").w(px(50)).h(px(50)).bg(rgb(0x0000ff)))))
            .child(div().id("later").m_x(px(-50)).w(px(50)).h(px(50)).bg(rgb(0xff0000)))
            .child(anchored()
                       .position({390, 290})
                       .snap_to_window()
                       .child(div().id("menu").w(px(80)).h(px(40)).bg(rgb(0x00ff00))))
            .child(canvas<int>(
                       [&](Bounds b, Window&, App&) {
                           canvas_bounds = b;
                           return 7;
                       },
                       [](Bounds b, int& state, Window& w, App&) {
                           if (state == 7) w.paint_quad(Quad{b, Background{rgb(0x123456)}, {}, {}, {}});
                       })
                       .with_style([] {
                           LayoutStyle s;
                           s.width = s.height = px(20);
                           s.margin.left = px(100);
                           return s;
                       }()))
            .into_element();
    });
    auto input = h.input();
    EXPECT_EQ(h.pixel(25, 25), 0x0000ffu) << "the deferred box covers its later sibling";
    const Bounds menu = *input.bounds_of("menu");
    EXPECT_FLOAT_EQ(menu.right(), 400);
    EXPECT_FLOAT_EQ(menu.bottom(), 300);
    EXPECT_FLOAT_EQ(canvas_bounds.size.width, 20);
    EXPECT_EQ(h.pixel(static_cast<int>(canvas_bounds.left()) + 5, static_cast<int>(canvas_bounds.top()) + 5),
              0x123456u);
}

int max_channel_difference(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x)
            worst = std::max(worst, std::abs(pa[y * stride + x] - pb[y * stride + x]));
    }
    return worst;
}

// A scene drawn into a new frame, with or without kept masks.
cairo_surface_t* rasterized(const Scene& scene, int width, int height, MaskCache* cache) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    rasterize(scene, surface, Rgba{1, 1, 1, 1}, cache);
    return surface;
}

// Text blended glyph by glyph from cached masks must look as cairo draws it: sizes, weights,
// fractional positions, colours and a clip.
TEST(Painting, CachedGlyphsMatchCairosText) {
    Harness h(
        [](Window&, Context<FunctionView>&) {
            return div()
                .size_full()
                .flex_col()
                .p(px(3.3f))
                .gap(px(2.7f))
                .bg(rgb(0xf4f1ea))
                .child(div().text_size(px(11)).child_text("Cell 12, the quick brown fox"))
                .child(div()
                           .text_size(px(13.5f))
                           .font_weight(700)
                           .text_color(rgb(0x336699))
                           .child_text("Bold: jumps"))
                .child(div()
                           .text_size(px(17))
                           .italic()
                           .text_color(rgba(0xd83b3bb0))
                           .child_text("Italic Äpfel, ÿ"))
                .child(div().h(px(12)).overflow_hidden().text_size(px(20)).child_text("Clipped gyq"))
                // Partly over a darker band: the pixels beneath a glyph are not all one colour.
                .child(
                    div()
                        .relative()
                        .text_size(px(15))
                        .child(div().absolute().left(px(0)).top(px(7)).w(px(90)).h(px(3)).bg(rgb(0x202020)))
                        .child_text("Striped AVA wall"))
                .into_element();
        },
        {260, 130});
    auto draw = [&](MaskCache* cache) { return rasterized(h.window().scene(), 260, 130, cache); };
    MaskCache cache;
    cairo_surface_t* cached = draw(&cache);
    cairo_surface_t* cached_again = draw(&cache);
    cairo_surface_t* by_cairo = draw(nullptr);
    EXPECT_LE(max_channel_difference(cached, by_cairo), 2);
    EXPECT_EQ(max_channel_difference(cached, cached_again), 0);
    for (auto* s : {cached, cached_again, by_cairo}) cairo_surface_destroy(s);
}

// Boxes blended from cached masks and composed tiles must look as cairo's own path drawing does.
TEST(Painting, CachedBoxesMatchPathDrawing) {
    Scene scene;
    scene.primitives.push_back(Quad{{{0, 0}, {200, 120}}, Background{rgb(0x336699)}, {}, {}, {}});
    const Quad boxes[] = {
        // opaque fill, translucent border, fractional position: a composed tile
        {{{10.25f, 8.5f}, {53.76f, 18}},
         Background{rgb(0xeef0f4)},
         {1, 1, 1, 1},
         rgba(0x00000022),
         {3, 3, 3, 3}},
        // uneven border widths and radii
        {{{80.5f, 10}, {40, 30}}, Background{rgb(0xffffff)}, {2, 1, 3, 1}, rgba(0xd83b3bff), {8, 0, 4, 12}},
        // translucent fill through its mask, then the ring
        {{{10, 50}, {60, 40}}, Background{rgba(0x22aa5580)}, {1, 1, 1, 1}, rgba(0x000000ff), {6, 6, 6, 6}},
        // border only
        {{{90, 60}, {50, 30}}, std::nullopt, {2, 2, 2, 2}, rgba(0x112233cc), {5, 5, 5, 5}},
        // a straight opaque box with a border
        {{{150, 20}, {30.5f, 70}}, Background{rgb(0x808080)}, {1, 1, 1, 1}, rgba(0xffffffff), {}},
    };
    for (const auto& box : boxes) scene.primitives.push_back(box);
    // Blurred shadows, one at a fractional position: kept masks draw as freshly made ones.
    scene.primitives.push_back(
        Shadow{{{30, 20}, {40, 20}}, {4, 4, 4, 4}, BoxShadow{rgba(0x00000080), {0, 4}, 12, 0}});
    scene.primitives.push_back(
        Shadow{{{120.25f, 70.5f}, {40, 20}}, {4, 4, 4, 4}, BoxShadow{rgba(0x00000080), {0, 4}, 12, 2}});
    // One clipped by a rectangle: only its visible part may be drawn.
    scene.primitives.push_back(PushClip{{{0, 95}, {200, 10}}, {}});
    scene.primitives.push_back(
        Quad{{{20, 90}, {100, 25}}, Background{rgb(0xffcc00)}, {1, 1, 1, 1}, rgba(0x00000080), {4, 4, 4, 4}});
    scene.primitives.push_back(PopClip{});

    auto draw = [&](MaskCache* cache) { return rasterized(scene, 200, 120, cache); };
    MaskCache cache;
    cairo_surface_t* cached = draw(&cache);
    cairo_surface_t* cached_again = draw(&cache);  // from the filled cache
    cairo_surface_t* paths = draw(nullptr);
    auto max_difference = [](cairo_surface_t* a, cairo_surface_t* b) {
        int worst = 0;
        const int stride = cairo_image_surface_get_stride(a);
        const unsigned char* pa = cairo_image_surface_get_data(a);
        const unsigned char* pb = cairo_image_surface_get_data(b);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 200 * 4; ++x)
                worst = std::max(worst, std::abs(pa[y * stride + x] - pb[y * stride + x]));
        }
        return worst;
    };
    EXPECT_LE(max_difference(cached, paths), 2);
    EXPECT_EQ(max_difference(cached, cached_again), 0);

    // More sizes than the caches hold: they start again part-way through a frame.
    Scene many;
    for (int i = 0; i < 1200; ++i) {
        const float x = static_cast<float>(i % 40) * 5, y = static_cast<float>(i / 40) * 4;
        many.primitives.push_back(Quad{{{x, y}, {10 + static_cast<float>(i) * 0.25f, 12}},
                                       Background{rgb(0x204060 + static_cast<std::uint32_t>(i))},
                                       {1, 1, 1, 1},
                                       rgba(0x00000040),
                                       {3, 3, 3, 3}});
    }
    cairo_surface_t* crowded = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 120);
    cairo_surface_t* crowded_paths = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 120);
    rasterize(many, crowded, Rgba{1, 1, 1, 1}, &cache);
    rasterize(many, crowded_paths, Rgba{1, 1, 1, 1}, nullptr);
    EXPECT_LE(max_difference(crowded, crowded_paths), 2);
    cairo_surface_destroy(crowded);
    cairo_surface_destroy(crowded_paths);
    // Outside its clip the yellow box left the frame's blue alone.
    std::uint32_t pixel;
    std::memcpy(&pixel,
                cairo_image_surface_get_data(cached) + 92 * cairo_image_surface_get_stride(cached) + 60 * 4,
                4);
    EXPECT_EQ(pixel & 0xffffff, 0x336699u);
    for (auto* s : {cached, cached_again, paths}) cairo_surface_destroy(s);
}

// 64 × 48 pixels opaque, translucent and transparent, premultiplied, with sharp edges to filter.
std::shared_ptr<const Image> patterned_picture() {
    auto picture = std::make_shared<Image>();
    picture->width = 64;
    picture->height = 48;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t a = x < 8 ? 0 : y < 10 ? 0x80 : 0xff;
            const std::uint32_t r = ((x * 37 + y * 11) % 256) * a / 255, g = ((x ^ y) * 5 % 256) * a / 255;
            const std::uint32_t b = ((x / 4 + y / 4) % 2 ? 255 : 20) * a / 255;
            picture->pixels.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    }
    return picture;
}

// Pictures copied one to one, or shrunk once and then copied from the cache, must look as cairo
// scales them with its good filter: own size, shrunk a little, by half, to a few pixels, clipped, at a
// place within a pixel, and under a rounded clip, which cairo draws.
TEST(Painting, CachedPicturesMatchCairosScaling) {
    const auto picture = patterned_picture();
    Scene scene;
    scene.primitives.push_back(Quad{{{0, 0}, {240, 160}}, Background{rgb(0x336699)}, {}, {}, {}});
    scene.primitives.push_back(Quad{{{0, 80}, {240, 80}}, Background{rgba(0xffcc0080)}, {}, {}, {}});
    const Bounds places[] = {{{2, 2}, {64, 48}},     {{70, 2}, {63, 47}},      {{140, 2}, {32, 24}},
                             {{180, 2}, {9, 7}},     {{2, 60}, {45, 31}},      {{60, 70.5f}, {40, 30}},
                             {{110, 100}, {50, 37}}, {{-10, 120}, {44.5f, 33}}};
    for (const Bounds& b : places) scene.primitives.push_back(ImagePrimitive{b, picture, {}});
    scene.primitives.push_back(PushClip{{{170, 60}, {40, 30}}, {}});
    scene.primitives.push_back(ImagePrimitive{{{160, 50}, {50, 37}}, picture, {}});
    scene.primitives.push_back(PopClip{});
    scene.primitives.push_back(PushClip{{{196, 96}, {40, 34}}, {6, 6, 6, 6}});
    scene.primitives.push_back(ImagePrimitive{{{193.5f, 94.25f}, {45, 33.5f}}, picture, {}});
    scene.primitives.push_back(PopClip{});

    MaskCache cache;
    cairo_surface_t* cached = rasterized(scene, 240, 160, &cache);
    cairo_surface_t* cached_again = rasterized(scene, 240, 160, &cache);
    cairo_surface_t* by_cairo = rasterized(scene, 240, 160, nullptr);
    // Cairo rounds the filter's phase within a pixel and its weights to fixed steps; the cache's own
    // filter averages the same footprints exactly, so the two round apart by a few levels.
    EXPECT_LE(max_channel_difference(cached, by_cairo), 3);
    EXPECT_EQ(max_channel_difference(cached_again, cached), 0);
    for (auto* s : {cached, cached_again, by_cairo}) cairo_surface_destroy(s);
}

// The canvas's level outlines and upright or level lines, drawn straight into the frame, give cairo's own
// pixels exactly: at places within a pixel, thinner than their width, at the widths the overlay uses, in
// its colours, over pixels of every kind, and cut by a clip.
TEST(Painting, LevelStrokesAreCairosPixels) {
    const Rgba colours[] = {rgb(0xEF4444).with_alpha(0.7f),
                            rgb(0xD946EF).with_alpha(0.75f),
                            rgb(0x8B5CF6).with_alpha(0.75f),
                            rgb(0x60A5FA).with_alpha(0.35f),
                            rgb(0x06B6D4),
                            Rgba{0.3f, 0.55f, 0.9f, 0.6f}};
    const float widths[] = {1, 1.5f, 2, 0.75f};
    // Over pictures at their own size, drawn alike either way, on the frame's white.
    Scene scene;
    for (int y = 0; y < 160; y += 48)
        for (int x = 0; x < 240; x += 64)
            scene.primitives.push_back(ImagePrimitive{
                {{static_cast<float>(x), static_cast<float>(y)}, {64, 48}}, patterned_picture(), {}});
    std::uint32_t seed = 7;
    const auto next = [&](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int i = 0; i < 1200; ++i) {
        const float x = 4 + next(220), y = 4 + next(140);
        // Some narrower or lower than the stroke is wide.
        const float w = i % 5 == 0 ? next(2) : next(60), h = i % 7 == 0 ? next(2) : next(40);
        const float width = widths[i % 4];
        const Rgba colour = colours[i % 6];
        if (i % 4 == 3) scene.primitives.push_back(PushClip{{{20, 30}, {150, 90}}, {}});
        switch (i % 3) {
            case 0:  // either way round
                scene.primitives.push_back(
                    PathPrimitive{i % 2 ? std::vector<Point>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}
                                        : std::vector<Point>{{x + w, y + h}, {x + w, y}, {x, y}, {x, y + h}},
                                  true, width, colour});
                break;
            case 1:
                scene.primitives.push_back(PathPrimitive{{{x + w, y}, {x, y}}, false, width, colour});
                break;
            default:
                scene.primitives.push_back(PathPrimitive{{{x, y}, {x, y + h}}, false, width, colour});
        }
        if (i % 4 == 3) scene.primitives.push_back(PopClip{});
    }
    MaskCache cache;
    cairo_surface_t* straight = rasterized(scene, 240, 160, &cache);
    cairo_surface_t* by_cairo = rasterized(scene, 240, 160, nullptr);
    EXPECT_EQ(max_channel_difference(straight, by_cairo), 0);
    for (auto* s : {straight, by_cairo}) cairo_surface_destroy(s);
}

// A picture a frame replaced is let go of once that frame is on screen, not a frame later: a canvas tile
// repaired at one key then goes back in time for the next key's repair of it.
TEST(Painting, APictureAFrameReplacedIsLetGoOfOnceItShows) {
    const auto picture = [](std::uint32_t colour) {
        auto image = std::make_shared<Image>();
        image->width = image->height = 8;
        image->pixels.assign(64, colour);
        return std::shared_ptr<const Image>(std::move(image));
    };
    std::shared_ptr<const Image> shown = picture(0xffff0000);
    Harness h([&](Window&, Context<FunctionView>&) {
        return div().size_full().child(img(shown).size(px(8), px(8))).into_element();
    });
    ASSERT_EQ(h.pixel(4, 4), 0xff0000u);
    const std::weak_ptr<const Image> first = shown;
    shown = picture(0xff00ff00);
    h.view.update(h.app, [](FunctionView&, Context<FunctionView>& cx) { cx.notify(); });
    h.app.run_until_idle();
    ASSERT_EQ(h.pixel(4, 4), 0x00ff00u);
    EXPECT_TRUE(first.expired());
}

// A canvas tile drawn again after an edit comes to the same place as the one before it, changed in a
// band of rows: its filtered copy is the earlier one's with only the rows the band reaches filtered
// again, and must equal a copy filtered whole.
TEST(Painting, APictureChangedInABandIsFilteredAsAWholeFilteringWould) {
    const auto picture = [](int top, int bottom) {
        auto image = std::make_shared<Image>();
        image->width = 96;
        image->height = 80;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 96; ++x) {
                const std::uint32_t v = y >= top && y < bottom ? (x * 7 + y * 13) % 256 : (x ^ y) * 3 % 256;
                image->pixels.push_back(0xff000000u | v << 16 | (255 - v) << 8 | (v / 2));
            }
        return image;
    };
    struct Case {
        int top, bottom;  // the rows changed
        Bounds place;
    };
    const Case cases[] = {{0, 3, {{4, 4}, {68, 57}}},   {30, 34, {{4, 4}, {68, 57}}},
                          {77, 80, {{4, 4}, {68, 57}}}, {0, 80, {{4, 4}, {68, 57}}},
                          {40, 40, {{4, 4}, {68, 57}}}, {10, 60, {{4, 4}, {90, 75}}},
                          {45, 47, {{4, 4}, {20, 17}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << ".." << c.bottom << " at " << c.place.size.width);
        const auto before = picture(0, 0);
        const auto after = picture(c.top, c.bottom);
        Scene first, second;
        first.primitives.push_back(ImagePrimitive{c.place, before, {}});
        second.primitives.push_back(ImagePrimitive{c.place, after, {}});
        MaskCache cache;
        cairo_surface_t* shown_before = rasterized(first, 100, 90, &cache);
        cairo_surface_t* again = rasterized(second, 100, 90, &cache);
        MaskCache fresh;
        cairo_surface_t* whole = rasterized(second, 100, 90, &fresh);
        EXPECT_EQ(max_channel_difference(again, whole), 0);
        for (auto* s : {shown_before, again, whole}) cairo_surface_destroy(s);
    }
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

TEST(Painting, AFrameIsClearedUnlessItsFirstBoxCoversEveryPixel) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
    auto pixel = [&](int x, int y) {
        cairo_surface_flush(surface);
        std::uint32_t value;
        std::memcpy(
            &value,
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
        return value;
    };
    for (const float width : {20.0f, 19.5f}) {
        SCOPED_TRACE(width);
        cairo_t* cr = cairo_create(surface);  // last frame's pixels, all red
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        Scene scene;
        scene.primitives.push_back(Quad{{{0, 0}, {width, 10}}, Background{rgb(0x0000ff)}, {}, {}, {}});
        MaskCache cache;
        rasterize(scene, surface, Rgba{1, 1, 1, 1}, &cache);
        EXPECT_EQ(pixel(0, 0), 0xff0000ffu);
        // Half covered, the last column blends over the clear colour, never over the old frame.
        const std::uint32_t last = pixel(19, 5);
        EXPECT_EQ((last >> 16) & 0xff, width == 20 ? 0u : (last >> 8) & 0xff);
    }
    cairo_surface_destroy(surface);
}

TEST(Painting, PathsFillAndStrokeInsideTheMaskAndTheOpacity) {
    std::size_t paths = 0;
    Harness h([&](Window&, Context<FunctionView>&) {
        auto drawing =
            canvas<int>(
                [](Bounds, Window&, App&) { return 0; },
                [&](Bounds bounds, int&, Window& w, App&) {
                    w.push_content_mask({bounds.origin, {20, 20}}, {});
                    w.paint_path({{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true, std::nullopt, rgb(0x000000)});
                    // Dropped: one point, a NaN, a width that is not positive.
                    w.paint_path({{{5, 5}}, false, 2.0f, rgb(0xff0000)});
                    w.paint_path({{{5, 5}, {NAN, 9}}, false, 2.0f, rgb(0xff0000)});
                    w.paint_path({{{5, 5}, {9, 9}}, false, 0.0f, rgb(0xff0000)});
                    // Wholly outside the mask: never reaches the scene.
                    w.paint_path({{{60, 60}, {80, 60}}, false, 2.0f, rgb(0xff0000)});
                    w.pop_content_mask();
                    w.paint_path({{{0, 30}, {40, 30}}, false, 4.0f, rgb(0x0000ff)});
                    paths = 0;
                    for (const auto& p : w.scene().primitives)
                        paths += std::holds_alternative<PathPrimitive>(p);
                })
                .size_full();
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .child(div().w(px(50)).h(px(50)).opacity(0.5f).child(std::move(drawing)))
            .into_element();
    });
    EXPECT_EQ(paths, 2u);
    EXPECT_NEAR(static_cast<int>(h.pixel(10, 10) & 0xff), 128, 2);
    EXPECT_EQ(h.pixel(30, 10), 0xffffffu) << "the fill stops at the mask";
    const std::uint32_t stroke = h.pixel(20, 30);
    EXPECT_NEAR(static_cast<int>(stroke & 0xff), 255, 2);
    EXPECT_NEAR(static_cast<int>((stroke >> 16) & 0xff), 128, 2);
    EXPECT_EQ(h.pixel(20, 35), 0xffffffu);
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

// A faded group is drawn on a surface only as large as what it holds: every pixel that its
// primitives touch, shadows, overflowing text and filtered pictures included, lies in its extent.
TEST(Painting, AGroupsExtentHoldsEveryPixelItsPrimitivesTouch) {
    Harness h(
        [](Window&, Context<FunctionView>&) {
            return div()
                .size_full()
                .bg(rgb(0xffffff))
                .child(div()
                           .margin({px(40.25f), px(0), px(0), px(60.5f)})
                           .w(px(30))
                           .h(px(20))
                           .opacity(0.5f)
                           .rounded(4)
                           .bg(rgb(0x336699))
                           .shadow({BoxShadow{rgba(0x000000aa), {6, 8}, 16, 3}})
                           .text_size(px(20))
                           .italic()
                           .child_text("Wider than its box, gyqÅ"))
                .into_element();
        },
        Size{400, 120});
    Scene scene = h.window().scene();
    const auto push = std::find_if(scene.primitives.begin(), scene.primitives.end(),
                                   [](const Primitive& p) { return std::holds_alternative<PushOpacity>(p); });
    ASSERT_NE(push, scene.primitives.end());
    // A picture scaled up spreads past its box by its filter; a sharp mitred stroke past its points.
    auto image = std::make_shared<Image>(Image{2, 2, {0xff000000u, 0xffff0000u, 0xff00ff00u, 0xff0000ffu}});
    std::vector<Primitive> more = {
        ImagePrimitive{{{200, 30}, {40, 40}}, image, {}},
        MonochromePicture{{{250.5f, 30}, {30, 30}}, image, rgb(0x802040)},
        PathPrimitive{{{300, 100}, {330, 20}, {360, 100}}, false, 6.0f, rgb(0x000000)},
    };
    const auto index = static_cast<std::size_t>(push - scene.primitives.begin());
    scene.primitives.insert(push + 1, more.begin(), more.end());
    const std::size_t end = group_end(scene, index);
    ASSERT_LT(end, scene.primitives.size());

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    MaskCache cache;
    int beyond_box = 0;
    // Each primitive alone in a group, and drawn alone on a clear frame.
    for (std::size_t i = index + 1; i < end; ++i) {
        SCOPED_TRACE(i);
        Scene group;
        group.primitives = {PushOpacity{0.5f}, scene.primitives[i], PopOpacity{}};
        const std::optional<PixelRect> extent = group_extent(group, 0, cache.glyphs(), options);
        ASSERT_TRUE(extent);
        Scene alone;
        alone.primitives = {scene.primitives[i]};
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 120);
        rasterize(alone, surface, Rgba{0, 0, 0, 0}, nullptr);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int outside = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 400; ++x) {
                std::uint32_t p;
                std::memcpy(&p, data + y * stride + x * 4, 4);
                if (p == 0) continue;
                outside += x < extent->x1 || x >= extent->x2 || y < extent->y1 || y >= extent->y2;
                if (std::holds_alternative<TextRun>(scene.primitives[i])) beyond_box += x >= 91;
            }
        }
        cairo_surface_destroy(surface);
        EXPECT_EQ(outside, 0);
    }
    cairo_font_options_destroy(options);
    EXPECT_GT(beyond_box, 0) << "the text reaches past its box";
}

// A group faded to nothing is not drawn at all, and the frame around a bounded group is untouched.
TEST(Painting, FadedGroupsLeaveTheRestOfTheFrame) {
    Scene scene;
    scene.primitives.push_back(Quad{{{0, 0}, {40, 20}}, Background{rgb(0x204060)}, {}, {}, {}});
    scene.primitives.push_back(PushOpacity{0.001f});
    scene.primitives.push_back(Quad{{{0, 0}, {40, 20}}, Background{rgb(0xff0000)}, {}, {}, {}});
    scene.primitives.push_back(PopOpacity{});
    scene.primitives.push_back(PushOpacity{0.5f});
    scene.primitives.push_back(Quad{{{10, 5}, {10, 10}}, Background{rgb(0xffffff)}, {}, {}, {}});
    scene.primitives.push_back(PopOpacity{});
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    MaskCache cache;
    rasterize(scene, surface, Rgba{1, 1, 1, 1}, &cache);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto pixel = [&](int x, int y) {
        std::uint32_t p;
        std::memcpy(&p, data + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
        return p & 0xffffff;
    };
    EXPECT_EQ(pixel(2, 2), 0x204060u);
    EXPECT_EQ(pixel(30, 18), 0x204060u);
    EXPECT_EQ(pixel(15, 10), 0x90a0b0u);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace gui

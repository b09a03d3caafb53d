#include "gui/scene_damage.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/tests/harness.hpp"

namespace gui {
namespace {

using testing::FunctionView;
using testing::Harness;

// The text runs a window draws for a line, with the pinned test fonts.
std::vector<TextRun> shaped(const std::string& text) {
    Harness h([&](Window&, Context<FunctionView>&) { return div().child_text(text).into_element(); });
    std::vector<TextRun> runs;
    for (const auto& primitive : h.window().scene().primitives)
        if (const auto* run = std::get_if<TextRun>(&primitive)) runs.push_back(*run);
    return runs;
}

std::shared_ptr<const Image> picture(int size, std::uint32_t seed) {
    auto image = std::make_shared<Image>();
    image->width = image->height = size;
    for (int i = 0; i < size * size; ++i) {
        const std::uint32_t v = (static_cast<std::uint32_t>(i) * 2654435761u + seed) >> 8;
        image->pixels.push_back(0xff000000u | (v & 0xffffff));
    }
    return image;
}

Quad box(Bounds bounds, Rgba color, float radius = 0, float border = 0) {
    Quad q;
    q.bounds = bounds;
    q.background = color;
    q.border_widths = {border, border, border, border};
    q.border_color = Rgba{0.1f, 0.2f, 0.6f, 1};
    q.radii = {radius, radius, radius, radius};
    return q;
}

// A little of everything the window draws, overlapping, at fractional places, in a corner of the frame.
Scene sample(const std::vector<TextRun>& text, std::shared_ptr<const Image> image) {
    Scene s;
    auto add = [&](Primitive p) { s.primitives.push_back(std::move(p)); };
    add(box({{0, 0}, {400, 240}}, Rgba{1, 1, 1, 1}));
    add(Shadow{{{10, 10}, {50, 30}}, {4, 4, 4, 4}, BoxShadow{Rgba{0, 0, 0, 0.4f}, {2, 3}, 6, 1}});
    add(box({{10.5f, 10.25f}, {50, 30}}, Rgba{0.9f, 0.3f, 0.2f, 1}, 6, 1.5f));
    Quad gradient = box({{70, 8}, {60, 24}}, Rgba{});
    gradient.background = LinearGradient{90, Rgba{1, 0, 0, 1}, Rgba{0, 0, 1, 0.5f}};
    add(gradient);
    for (TextRun run : text) {
        run.origin = run.origin + Point{14.3f, 52};
        add(run);
    }
    add(ImagePrimitive{{{150, 10}, {16, 16}}, image, {}});
    add(ImagePrimitive{{{150, 40}, {11, 11}}, image, {}});
    add(PathPrimitive{{{20, 100}, {60, 80}, {90, 110}}, true, 2.5f, Rgba{0, 0.5f, 0, 1}});
    add(PushClip{{{100, 60}, {60, 40}}, {8, 8, 8, 8}});
    add(box({{90, 70}, {80, 20}}, Rgba{0.2f, 0.7f, 0.9f, 0.8f}));
    add(PopClip{});
    add(PushOpacity{0.5f});
    add(box({{120, 90}, {40, 20}}, Rgba{0.5f, 0, 0.5f, 1}, 3));
    add(box({{130, 95}, {40, 20}}, Rgba{0, 0.5f, 0.5f, 1}));
    add(PopOpacity{});
    // A frame's edge and a filled box as paths, and a caret across the edge, as the canvas draws them.
    add(PathPrimitive{{{30.3f, 150.6f}, {250.7f, 150.6f}, {250.7f, 230.2f}, {30.3f, 230.2f}},
                      true,
                      1.0f,
                      Rgba{0.4f, 0.6f, 1, 1}});
    add(PathPrimitive{{{260.4f, 150.5f}, {300.1f, 150.5f}, {300.1f, 200.8f}, {260.4f, 200.8f}},
                      false,
                      std::nullopt,
                      Rgba{0.9f, 0.8f, 0.1f, 0.7f}});
    add(box({{40.2f, 145.3f}, {1.5f, 12}}, Rgba{0, 0, 0, 1}));
    return s;
}

// Where two frames of one size first differ, as "x,y (ours vs theirs)"; empty when they are the same.
std::string first_difference(cairo_surface_t* ours, cairo_surface_t* theirs) {
    cairo_surface_flush(ours);
    cairo_surface_flush(theirs);
    const int width = cairo_image_surface_get_width(ours), height = cairo_image_surface_get_height(ours);
    if (width != cairo_image_surface_get_width(theirs) || height != cairo_image_surface_get_height(theirs))
        return "sizes differ";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t a, b;
            std::memcpy(
                &a, cairo_image_surface_get_data(ours) + y * cairo_image_surface_get_stride(ours) + x * 4, 4);
            std::memcpy(
                &b, cairo_image_surface_get_data(theirs) + y * cairo_image_surface_get_stride(theirs) + x * 4,
                4);
            if (a != b)
                return std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(a) + " vs " +
                       std::to_string(b) + ")";
        }
    }
    return {};
}

cairo_surface_t* frame_of(PixelRect frame) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.x2, frame.y2);
    // Garbage where nothing was drawn yet: a whole redraw must cover it.
    std::memset(cairo_image_surface_get_data(surface), 0x5a,
                static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * frame.y2);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// `before` drawn whole, then `after` over it in the rectangles the damage finds: those rectangles, and
// where that frame first differs from a whole rasterise of `after` (empty when nowhere).
struct Redrawn {
    std::vector<PixelRect> rects;
    std::string difference;
};

// A window's frame drawn scene after scene, each in the rectangles its damage finds, with the caches a
// window keeps from one frame to the next.
class DamagedFrame {
  public:
    DamagedFrame(PixelRect frame, Rgba clear)
        : frame_(frame), clear_(clear), options_(create_frame_font_options()), surface_(frame_of(frame)) {}
    ~DamagedFrame() {
        cairo_surface_destroy(surface_);
        cairo_font_options_destroy(options_);
    }
    DamagedFrame(const DamagedFrame&) = delete;
    DamagedFrame& operator=(const DamagedFrame&) = delete;

    // The rectangles drawn. A frame of another size is a new surface, garbage until drawn, as a window's.
    std::vector<PixelRect> draw(const Scene& s, PixelRect frame, float scale = 1) {
        if (!(frame == frame_)) {
            cairo_surface_destroy(surface_);
            surface_ = frame_of(frame);
            frame_ = frame;
        }
        // Made in the spent list of the frame before, as a window makes them.
        std::vector<PixelRect> rects = damage.next(
            scene_items(s, frame_, masks.glyphs(), options_, {}, {}, damage.take_spent()), frame_, scale);
        rasterize_region(s, damage.items(), rects, surface_, clear_, &masks);
        return rects;
    }
    std::vector<PixelRect> draw(const Scene& s) { return draw(s, frame_); }

    // Where the frame first differs from a whole rasterise of `s` (empty when nowhere); `fresh_masks`
    // keeps that rasterise's caches.
    std::string difference_from_whole(const Scene& s, MaskCache& fresh_masks) const {
        cairo_surface_t* fresh = frame_of(frame_);
        rasterize(s, fresh, clear_, &fresh_masks);
        std::string difference = first_difference(surface_, fresh);
        cairo_surface_destroy(fresh);
        return difference;
    }
    std::string difference_from_whole(const Scene& s) const {
        MaskCache fresh_masks;
        return difference_from_whole(s, fresh_masks);
    }

    MaskCache masks;
    FrameDamage damage;

  private:
    PixelRect frame_;
    Rgba clear_;
    cairo_font_options_t* options_;
    cairo_surface_t* surface_;
};

Redrawn redrawn_over(const Scene& before, const Scene& after, PixelRect frame, Rgba clear) {
    DamagedFrame window(frame, clear);
    window.draw(before);
    Redrawn redrawn;
    redrawn.rects = window.draw(after);
    redrawn.difference = window.difference_from_whole(after);
    return redrawn;
}

template <class T>
std::vector<Primitive>::iterator first_of(Scene& s) {
    return std::find_if(s.primitives.begin(), s.primitives.end(),
                        [](const Primitive& p) { return std::holds_alternative<T>(p); });
}

enum class Drawn { Nothing, Part, Whole };

TEST(SceneDamage, DrawingOnlyTheDamageGivesTheFrameAWholeRasteriseGives) {
    const auto text = shaped("Damage drawn");
    const auto other_text = shaped("Damage drawn!");
    const auto image = picture(16, 7);
    const Rgba clear{1, 1, 1, 1};
    const PixelRect small{0, 0, 400, 240};
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Drawn drawn;
        PixelRect frame = {0, 0, 400, 240};
        float scale = 1;
        std::int64_t most = 0;  // when set, the most pixels it may damage
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}, Drawn::Nothing},
        {"moved rect",
         [](Scene& s) {
             std::get<Quad>(s.primitives[2]).bounds.origin = {17.75f, 13};
         },
         Drawn::Part},
        {"changed text",
         [&](Scene& s) {
             auto at = first_of<TextRun>(s);
             TextRun run = other_text.front();
             run.origin = run.origin + Point{14.3f, 52};
             *at = run;
         },
         Drawn::Part},
        {"recoloured text",
         [&](Scene& s) {
             auto at = first_of<TextRun>(s);
             std::get<TextRun>(*at).color = Rgba{0.8f, 0, 0, 1};
         },
         Drawn::Part},
        {"image replaced",
         [](Scene& s) {
             auto at = first_of<ImagePrimitive>(s);
             std::get<ImagePrimitive>(*at).image = picture(16, 99);
             std::get<ImagePrimitive>(*std::next(at)).image = picture(16, 99);
         },
         Drawn::Part},
        {"caret moved along a frame edge",
         [](Scene& s) { std::get<Quad>(s.primitives.back()).bounds.origin.x = 61.7f; }, Drawn::Part, small, 1,
         1000},
        {"shape removed", [&](Scene& s) { s.primitives.erase(first_of<PathPrimitive>(s)); }, Drawn::Part},
        {"shape added under others",
         [](Scene& s) {
             s.primitives.insert(s.primitives.begin() + 1,
                                 box({{40, 20}, {100, 70}}, Rgba{0, 0, 0, 0.3f}, 5));
         },
         Drawn::Part},
        {"overlapping boxes swap order",
         [](Scene& s) {
             auto at = first_of<PushOpacity>(s);
             std::iter_swap(at + 1, at + 2);
         },
         Drawn::Part},
        {"group fades",
         [](Scene& s) {
             auto at = first_of<PushOpacity>(s);
             std::get<PushOpacity>(*at).opacity = 0.8f;
         },
         Drawn::Part},
        {"clip narrows",
         [](Scene& s) {
             auto at = first_of<PushClip>(s);
             std::get<PushClip>(*at).bounds.size.width = 30.5f;
         },
         Drawn::Part},
        {"background recoloured",
         [](Scene& s) {
             std::get<Quad>(s.primitives[0]).background = Rgba{0.9f, 0.9f, 0.8f, 1};
         },
         Drawn::Whole},
        {"window resized", [](Scene&) {}, Drawn::Whole, {0, 0, 440, 250}},
        {"scale factor change", [](Scene&) {}, Drawn::Whole, small, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedFrame window(small, clear);
        EXPECT_EQ(window.draw(sample(text, image)), std::vector<PixelRect>{small})
            << "the first frame is drawn whole";

        Scene b = sample(text, image);
        c.change(b);
        const auto rects = window.draw(b, c.frame, c.scale);

        std::int64_t area = 0;
        for (const PixelRect& r : rects) area += r.area();
        switch (c.drawn) {
            case Drawn::Nothing:
                EXPECT_TRUE(rects.empty());
                break;
            case Drawn::Part:
                EXPECT_GT(area, 0);
                EXPECT_LT(area, c.frame.area() / 2) << "only around the change";
                if (c.most > 0) {
                    EXPECT_LE(area, c.most) << "only around the change";
                }
                break;
            case Drawn::Whole:
                EXPECT_EQ(rects, std::vector<PixelRect>{c.frame});
                break;
        }
        EXPECT_EQ(window.difference_from_whole(b), "");
    }
}

// What lies under an opaque box over all of the damage is hidden: drawing may start from the box, but only
// where nothing open around it cuts into the damage or blends it.
TEST(SceneDamage, WhatAnOpaqueBoxHidesIsDrawnOnlyWhereItShows) {
    const PixelRect frame{0, 0, 200, 120};
    const Rgba clear{1, 1, 1, 1};
    struct Case {
        const char* name;
        std::vector<Primitive> open, close;
        Quad panel = box({{10, 10}, {90, 90}}, Rgba{0.2f, 0.3f, 0.4f, 1});
    };
    const Case cases[] = {
        {"nothing around it", {}, {}},
        {"a clip around all of the damage", {PushClip{{{12, 12}, {80.5f, 75}}, {}}}, {PopClip{}}},
        {"a clip narrower than the damage", {PushClip{{{30, 30}, {40, 40}}, {}}}, {PopClip{}}},
        {"a faded group", {PushOpacity{0.6f}}, {PopOpacity{}}},
        {"a translucent box", {}, {}, box({{10, 10}, {90, 90}}, Rgba{0.2f, 0.3f, 0.4f, 0.5f})},
        {"a box smaller than the damage", {}, {}, box({{25, 25}, {50, 50}}, Rgba{0.2f, 0.3f, 0.4f, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scene = [&](Rgba under) {
            Scene s;
            auto add = [&](Primitive p) { s.primitives.push_back(std::move(p)); };
            add(box({{0, 0}, {200, 120}}, Rgba{1, 1, 1, 1}));
            add(PushClip{{{0, 0}, {200, 120}}, {}});
            add(box({{20, 20}, {60, 60}}, under));
            add(PopClip{});
            add(PushOpacity{0.5f});
            add(box({{18, 40}, {70, 10}}, under, 3));
            add(PopOpacity{});
            for (const Primitive& p : c.open) add(p);
            add(c.panel);
            for (const Primitive& p : c.close) add(p);
            add(box({{30, 30}, {10, 10}}, Rgba{0.9f, 0.1f, 0.1f, 1}));
            return s;
        };
        const Redrawn redrawn =
            redrawn_over(scene(Rgba{0, 0.6f, 0, 1}), scene(Rgba{0.7f, 0, 0.7f, 1}), frame, clear);
        EXPECT_FALSE(redrawn.rects.empty());
        EXPECT_EQ(redrawn.difference, "");
    }
}

// A panel whose many items all moved, as when a group is shown above them, and a change elsewhere:
// the damage holds both, not what lies between, and the frame is the one a whole rasterise gives.
TEST(SceneDamage, ManyItemsChangedInOnePlaceDamageThatPlaceAndNotTheGapToAnother) {
    const PixelRect frame{0, 0, 400, 200};
    const Rgba clear{1, 1, 1, 1};
    const auto scene = [&](float shift, Rgba mark) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {400, 200}}, Rgba{0.9f, 0.9f, 0.9f, 1}));
        s.primitives.push_back(box({{10, 10}, {50, 50}}, mark));
        for (int i = 0; i < 70; ++i)
            s.primitives.push_back(box({{300, 10 + 2.5f * i + shift}, {80, 6}}, Rgba{0.1f, 0.1f, 0.4f, 1}));
        return s;
    };
    const Redrawn redrawn =
        redrawn_over(scene(0, Rgba{0, 0.6f, 0, 1}), scene(1, Rgba{0.7f, 0, 0.7f, 1}), frame, clear);
    EXPECT_TRUE(
        std::ranges::none_of(redrawn.rects, [](const PixelRect& r) { return r.x1 < 200 && r.x2 > 200; }));
    EXPECT_EQ(redrawn.difference, "");
}

// A picture says which rows it drew again from another: it is compared with that one only in them,
// and with any other picture in full.
TEST(SceneDamage, APictureRedrawnFromAnotherIsComparedOnlyInTheRowsItDrewAgain) {
    const auto before = picture(48, 3);
    const auto other = std::make_shared<Image>(*before);
    auto after = std::make_shared<Image>(*before);
    for (const int y : {2, 40}) after->pixels[static_cast<std::size_t>(y) * 48 + 5] ^= 0xff;
    after->redrawn = Image::Redrawn{before, 0, 10};
    EXPECT_EQ(differing_rows(*before, *after), std::pair(2, 3));
    EXPECT_EQ(differing_rows(*after, *before), std::pair(2, 3));
    EXPECT_EQ(differing_rows(*other, *after), std::pair(2, 41));
}

// A canvas tile drawn again after an edit differs from the one before in a few rows: only those rows are
// drawn again, shrunk or not (two shrunk copies are filtered together), and the frame is still the one a
// whole rasterise gives.
TEST(SceneDamage, APictureReplacedInPlaceDamagesOnlyTheRowsThatDiffer) {
    const auto before = picture(64, 7);
    auto edited = std::make_shared<Image>(*before);
    for (int y = 30; y < 34; ++y)
        for (int x = 10; x < 50; ++x) edited->pixels[static_cast<std::size_t>(y * 64 + x)] = 0xff102030u;
    const PixelRect frame{0, 0, 200, 120};
    const Rgba clear{1, 1, 1, 1};
    const auto scene = [&](std::shared_ptr<const Image> image) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {200, 120}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
        s.primitives.push_back(ImagePrimitive{{{10, 10}, {64, 64}}, image, {}});
        s.primitives.push_back(ImagePrimitive{{{100, 10}, {40, 40}}, image, {}});
        s.primitives.push_back(ImagePrimitive{{{150, 10}, {45, 45}}, image, {}});
        return s;
    };
    DamagedFrame window(frame, clear);
    window.draw(scene(before));
    const Scene b = scene(edited);
    const auto rects = window.draw(b);
    ASSERT_FALSE(rects.empty());
    // Rows 30-33 of the picture lie at 40-44 at its own size and at 28.75-31.25 shrunk; the pictures
    // reach from row 10 to row 74.
    for (const PixelRect& r : rects) {
        EXPECT_GE(r.y1, 24) << "rows above the change";
        EXPECT_LE(r.y2, 48) << "rows below the change";
    }
    EXPECT_EQ(window.difference_from_whole(b), "");
    // Then every row differs, as when a new line moves all below it: the copies are filtered anew, into
    // the buffers the earlier ones leave, and the frame is still a whole rasterise's.
    auto moved = std::make_shared<Image>(*edited);
    std::rotate(moved->pixels.begin(), moved->pixels.end() - 64, moved->pixels.end());
    const Scene c = scene(moved);
    window.draw(c);
    EXPECT_EQ(window.difference_from_whole(c), "");
}

// A canvas tile drawn again in a few pixels of a line says in which columns too: only they (with what the
// filter reaches) are drawn again at its own size and shrunk; grown, cairo's filter draws the rows whole.
// The frame is a whole rasterise's.
TEST(SceneDamage, APictureRedrawnInAFewColumnsDamagesOnlyThem) {
    struct Case {
        const char* name;
        float side;  // the picture's 64 pixels shown at this size
        bool columns_only;
        int top = 30, bottom = 34;  // the rows drawn again
    };
    const Case cases[] = {{"its own size", 64, true},
                          {"shrunk", 44, true},
                          {"grown", 96, false},
                          {"shrunk, in every row", 44, true, 0, 64}};
    for (const Case& c : cases) {
        const auto before = picture(64, 11);
        auto edited = std::make_shared<Image>(*before);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = 20; x < 26; ++x) edited->pixels[static_cast<std::size_t>(y * 64 + x)] = 0xff102030u;
        edited->redrawn = Image::Redrawn{before, c.top, c.bottom, 20, 26};
        const PixelRect frame{0, 0, 200, 140};
        const Rgba clear{1, 1, 1, 1};
        const auto scene = [&](std::shared_ptr<const Image> image) {
            Scene s;
            s.primitives.push_back(box({{0, 0}, {200, 140}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
            s.primitives.push_back(ImagePrimitive{{{10, 10}, {c.side, c.side}}, image, {}});
            return s;
        };
        DamagedFrame window(frame, clear);
        window.draw(scene(before));
        const Scene b = scene(edited);
        const auto rects = window.draw(b);
        ASSERT_FALSE(rects.empty()) << c.name;
        // Columns 20-26 of the picture lie at 10 + 20 k to 10 + 26 k; the filter reaches a few pixels on.
        const float k = c.side / 64;
        for (const PixelRect& r : rects) {
            EXPECT_EQ(r.x1 >= static_cast<int>(10 + 20 * k) - 5, c.columns_only) << c.name << ": left of it";
            EXPECT_EQ(r.x2 <= static_cast<int>(10 + 26 * k) + 6, c.columns_only) << c.name << ": right of it";
        }
        MaskCache fresh_masks;
        EXPECT_EQ(window.difference_from_whole(b, fresh_masks), "") << c.name;
        // A shrunk picture's copy, filtered again only in those columns, is its own all over.
        const Bounds place{{10, 10}, {c.side, c.side}};
        MaskCache& masks = window.masks;
        if (c.side < 64 && masks.find_resampled(edited, place) && fresh_masks.find_resampled(edited, place))
            EXPECT_EQ(masks.find_resampled(edited, place)->pixels,
                      fresh_masks.find_resampled(edited, place)->pixels)
                << c.name;
        else
            EXPECT_FALSE(c.side < 64) << c.name << ": no filtered copy";
    }
}

// A shrunk picture drawn again in a few rows, twice in a row: its filtered copy starts from the copy of the
// picture two frames back, dropped after the last frame (not from another one dropped with it), and
// filters again the rows either drawing changed. The frame is what a whole rasterise draws.
TEST(SceneDamage, AShrunkPictureDrawnAgainStartsFromTheCopyOfTwoFramesBack) {
    const auto redrawn = [](const std::shared_ptr<const Image>& from, int top, int bottom) {
        auto out = std::make_shared<Image>(*from);
        for (int y = top; y < bottom; ++y)
            for (int x = 8; x < 40; ++x)
                out->pixels[static_cast<std::size_t>(y * from->width + x)] = 0xff203040u + y;
        out->redrawn = Image::Redrawn{from, top, bottom, 8, 40};
        return std::shared_ptr<const Image>(out);
    };
    // Large enough that their copies are spared apart from those of the small pictures beside them, which
    // are new in every frame, as the pages strip's thumbnails are after an edit.
    const auto a = picture(256, 11), other = picture(256, 5);
    const auto b = redrawn(a, 10, 14), c = redrawn(b, 40, 44), other_after = redrawn(other, 20, 22);
    const PixelRect frame{0, 0, 460, 240};
    const Rgba clear{1, 1, 1, 1};
    const Bounds place{{10, 10}, {200, 200}}, other_place{{240, 10}, {200, 200}};
    std::uint32_t seed = 100;
    const auto scene = [&](std::shared_ptr<const Image> left, std::shared_ptr<const Image> right) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {460, 240}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
        s.primitives.push_back(ImagePrimitive{place, std::move(left), {}});
        s.primitives.push_back(ImagePrimitive{other_place, std::move(right), {}});
        for (int i = 0; i < 6; ++i)
            s.primitives.push_back(
                ImagePrimitive{{{10.0f + 14 * i, 220}, {11, 11}}, picture(16, ++seed), {}});
        return s;
    };
    DamagedFrame window(frame, clear);
    MaskCache& masks = window.masks;
    const auto draw = [&](const Scene& s) { window.draw(s); };
    draw(scene(a, other));
    ASSERT_NE(masks.find_resampled(a, place), nullptr);
    const std::uint32_t* a_copy = masks.find_resampled(a, place)->pixels.data();
    ASSERT_NE(masks.find_resampled(other, other_place), nullptr);
    // Looking at them above counted as drawing them: a second frame of the same pictures lets both go.
    draw(scene(b, other_after));
    draw(scene(b, other_after));
    const Scene last = scene(c, other_after);
    draw(last);
    ASSERT_NE(masks.find_resampled(c, place), nullptr);
    EXPECT_EQ(masks.find_resampled(c, place)->pixels.data(), a_copy);
    MaskCache fresh_masks;
    EXPECT_EQ(window.difference_from_whole(last, fresh_masks), "");
    // The copy kept is the picture's own all over, where this frame's damage did not reach as well.
    ASSERT_NE(fresh_masks.find_resampled(c, place), nullptr);
    EXPECT_EQ(masks.find_resampled(c, place)->pixels, fresh_masks.find_resampled(c, place)->pixels);
}

// An edit that draws every tile in view again, six of them, drops all their filtered copies at once: each
// tile drawn again after it starts from its own, not only the first few.
TEST(SceneDamage, EveryShrunkPictureOfAFullViewDrawnAgainStartsFromItsOwnCopy) {
    constexpr int count = 6;
    const auto redrawn = [](const std::shared_ptr<const Image>& from, int top) {
        auto out = std::make_shared<Image>(*from);
        for (int y = top; y < top + 4; ++y)
            for (int x = 8; x < 40; ++x)
                out->pixels[static_cast<std::size_t>(y * from->width + x)] = 0xff506070u;
        out->redrawn = Image::Redrawn{from, top, top + 4, 8, 40};
        return std::shared_ptr<const Image>(out);
    };
    std::vector<std::shared_ptr<const Image>> a, b, c;
    for (int i = 0; i < count; ++i) {
        a.push_back(picture(256, 30 + i));
        b.push_back(redrawn(a.back(), 10 + i));
        c.push_back(redrawn(b.back(), 60 + i));
    }
    const PixelRect frame{0, 0, 1260, 230};
    const Rgba clear{1, 1, 1, 1};
    const auto place = [](int i) { return Bounds{{10.0f + 208.0f * i, 10}, {200, 200}}; };
    const auto scene = [&](const std::vector<std::shared_ptr<const Image>>& pictures) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {1260, 230}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
        for (int i = 0; i < count; ++i) s.primitives.push_back(ImagePrimitive{place(i), pictures[i], {}});
        return s;
    };
    DamagedFrame window(frame, clear);
    MaskCache& masks = window.masks;
    const auto draw = [&](const Scene& s) { window.draw(s); };
    draw(scene(a));
    std::vector<const std::uint32_t*> copies;
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(masks.find_resampled(a[i], place(i)), nullptr);
        copies.push_back(masks.find_resampled(a[i], place(i))->pixels.data());
    }
    // Looking at them above counted as drawing them: a second frame of the same pictures lets them go.
    draw(scene(b));
    draw(scene(b));
    const Scene last = scene(c);
    draw(last);
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(masks.find_resampled(c[i], place(i)), nullptr);
        EXPECT_EQ(masks.find_resampled(c[i], place(i))->pixels.data(), copies[i]) << "picture " << i;
    }
    EXPECT_EQ(window.difference_from_whole(last), "");
}

// A picture drawn again from the one shown at its place takes over that one's filtered copy: each tile
// typed over holds one copy, not a second one spared, and the earlier picture drawn elsewhere in the
// same frame still comes out whole.
TEST(SceneDamage, APictureDrawnAgainFromTheOneAtItsPlaceFiltersInItsCopy) {
    const auto redrawn = [](const std::shared_ptr<const Image>& from, int top) {
        auto out = std::make_shared<Image>(*from);
        for (int y = top; y < top + 4; ++y)
            for (int x = 8; x < 40; ++x)
                out->pixels[static_cast<std::size_t>(y * from->width + x)] = 0xff506070u + top;
        out->redrawn = Image::Redrawn{from, top, top + 4, 8, 40};
        return std::shared_ptr<const Image>(out);
    };
    const auto a = picture(256, 30);
    const auto b = redrawn(a, 10), c = redrawn(b, 60), d = redrawn(c, 100);
    const Bounds here{{10, 10}, {200, 200}}, there{{230, 10}, {190, 190}};
    const auto scene = [&](const std::shared_ptr<const Image>& shown,
                           const std::shared_ptr<const Image>& beside = nullptr) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {640, 230}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
        s.primitives.push_back(ImagePrimitive{here, shown, {}});
        if (beside) s.primitives.push_back(ImagePrimitive{there, beside, {}});
        return s;
    };
    DamagedFrame window({0, 0, 640, 230}, Rgba{1, 1, 1, 1});
    MaskCache& masks = window.masks;
    window.draw(scene(a));
    ASSERT_NE(masks.find_resampled(a, here), nullptr);
    const std::uint32_t* copy = masks.find_resampled(a, here)->pixels.data();
    const std::size_t words = masks.find_resampled(a, here)->pixels.size();
    for (const auto& shown : {b, c}) {
        window.draw(scene(shown));
        ASSERT_NE(masks.find_resampled(shown, here), nullptr);
        EXPECT_EQ(masks.find_resampled(shown, here)->pixels.data(), copy);
        EXPECT_EQ(masks.spare_resampled_pixels(words).capacity(), 0u);  // nothing spared
    }
    EXPECT_EQ(window.difference_from_whole(scene(c)), "");
    // The picture it was drawn from is shown beside it: filtered for its own place.
    const Scene both = scene(d, c);
    window.draw(both);
    EXPECT_EQ(window.difference_from_whole(both), "");
}

// Shrunk pictures whose lower rows a clip hides, as the canvas's tiles at the window's foot, or whose upper
// rows it hides, as those under the toolbars: drawn again, their copies are filtered where they show, and
// the rows left are filtered once the clip opens, on the same pictures or on ones drawn again as it opens.
TEST(SceneDamage, AShrunkPictureFiltersTheRowsAClipHidesOnceTheyShow) {
    const auto redrawn = [](const std::shared_ptr<const Image>& from,
                            std::vector<std::pair<int, int>> spans) {
        auto out = std::make_shared<Image>(*from);
        for (const auto& [top, bottom] : spans)
            for (int y = top; y < bottom; ++y)
                for (int x = 8; x < 40; ++x)
                    out->pixels[static_cast<std::size_t>(y * from->width + x)] = 0xff203040u + y;
        out->redrawn = Image::Redrawn{from, spans.front().first, spans.back().second, 8, 40};
        return std::shared_ptr<const Image>(out);
    };
    const Bounds left{{10, 10}, {200, 200}}, right{{220, 10}, {200, 200}};
    struct Clip {
        float top, bottom;
    };
    // Each picture in a clip of its own, over the rows given.
    const auto scene = [&](const std::shared_ptr<const Image>& a, const std::shared_ptr<const Image>& b,
                           Clip left_clip, Clip right_clip) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {430, 230}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
        s.primitives.push_back(PushClip{{{0, left_clip.top}, {215, left_clip.bottom - left_clip.top}}, {}});
        s.primitives.push_back(ImagePrimitive{left, a, {}});
        s.primitives.push_back(PopClip{});
        s.primitives.push_back(
            PushClip{{{215, right_clip.top}, {215, right_clip.bottom - right_clip.top}}, {}});
        s.primitives.push_back(ImagePrimitive{right, b, {}});
        s.primitives.push_back(PopClip{});
        return s;
    };
    const Clip open_clip{0, 230};
    const struct Case {
        const char* name;
        Clip cut;  // while the pictures are drawn again
        bool drawn_again_as_it_opens;
        Clip right_clip;  // once the left one opens
    } cases[] = {{"the same pictures", {0, 120}, false, open_clip},
                 {"pictures drawn again", {0, 120}, true, open_clip},
                 {"one of them alone", {0, 120}, false, {0, 120}},
                 {"hidden above, the same pictures", {90, 230}, false, open_clip},
                 {"hidden above, pictures drawn again", {90, 230}, true, open_clip},
                 {"hidden above and below, one of them alone", {90, 120}, false, {90, 120}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = picture(256, 11), b = picture(256, 5);
        // Rows 10-14 lie above a clip from 90, rows 200-230 below one to 120; from 100 down all move, as
        // the lines below a Return do.
        const auto a2 = redrawn(a, {{10, 14}, {100, 230}}), b2 = redrawn(b, {{10, 14}, {100, 230}});
        DamagedFrame window({0, 0, 430, 230}, Rgba{1, 1, 1, 1});
        window.draw(scene(a, b, c.cut, c.cut));
        const Scene cut = scene(a2, b2, c.cut, c.cut);
        window.draw(cut);
        EXPECT_EQ(window.difference_from_whole(cut), "");
        const MaskCache::Tile* copy = window.masks.find_resampled(a2, left);
        ASSERT_NE(copy, nullptr);
        // Left for when they show.
        if (c.cut.bottom < 230) {
            EXPECT_LT(copy->stale_from, copy->height);
        }
        if (c.cut.top > 0) {
            EXPECT_GT(copy->stale_above, 0);
        }
        const Scene open = c.drawn_again_as_it_opens ? scene(redrawn(a2, {{30, 34}}), redrawn(b2, {{30, 34}}),
                                                             open_clip, c.right_clip)
                                                     : scene(a2, b2, open_clip, c.right_clip);
        window.draw(open);
        EXPECT_EQ(window.difference_from_whole(open), "");
    }
}

// The canvas's tiles share a size and, along a row or column of them, a phase: their filters' taps are made
// once for each, and kept for the frames after, while a picture of another size in the same row gets its own.
TEST(SceneDamage, ShrunkPicturesOfOneGeometryShareTheFiltersTaps) {
    const Size drawn{150.5f, 150.5f};
    const auto scene = [&](std::uint32_t seed) {
        Scene s;
        s.primitives.push_back(box({{0, 0}, {640, 180}}, Rgba{0.95f, 0.95f, 0.95f, 1}));
        // A little over 150 apart, so each starts at another phase across; the last one's picture is smaller.
        for (int i = 0; i < 4; ++i)
            s.primitives.push_back(
                ImagePrimitive{{{4 + 150.6f * i, 10.25f}, drawn}, picture(i < 3 ? 256 : 200, seed + i), {}});
        return s;
    };
    DamagedFrame window({0, 0, 640, 180}, Rgba{1, 1, 1, 1});
    const Scene first = scene(1);
    window.draw(first);
    EXPECT_EQ(window.difference_from_whole(first), "");
    // The row's taps: placed 2.25 pixels into tiles 155 high.
    const auto down = window.masks.shrink_axis(256, drawn.height, 2.25f, 155, false);
    const Scene second = scene(20);
    window.draw(second);
    EXPECT_EQ(window.difference_from_whole(second), "");
    EXPECT_EQ(window.masks.shrink_axis(256, drawn.height, 2.25f, 155, false), down);
}

// A picture shrunk into the resample cache stays there while it is on screen, though a frame's damage
// lies elsewhere: the next damage that reaches it copies it rather than filter it again.
TEST(SceneDamage, AShrunkPictureOutsideTheDamageKeepsItsFilteredCopy) {
    const auto text = shaped("Damage drawn");
    const auto image = picture(16, 7);
    const PixelRect frame{0, 0, 400, 240};
    DamagedFrame window(frame, Rgba{1, 1, 1, 1});
    window.draw(sample(text, image));
    ASSERT_NE(window.masks.find_resampled(image, {{150, 40}, {11, 11}}), nullptr);
    Scene b = sample(text, image);
    std::get<PathPrimitive>(*first_of<PathPrimitive>(b)).color = Rgba{0.8f, 0, 0, 1};
    const auto rects = window.draw(b);
    ASSERT_FALSE(rects.empty());
    for (const PixelRect& r : rects) ASSERT_TRUE(intersect(r, {150, 40, 161, 51}).empty());
    EXPECT_NE(window.masks.find_resampled(image, {{150, 40}, {11, 11}}), nullptr);
}

// While the view scrolls, a tile's snapped size goes back and forth by a pixel: its copies at both sizes
// stay while it is drawn at either, and one of a size far off (a zoom's) goes.
TEST(SceneDamage, AShrunkPictureKeepsItsCopiesAPixelApartWhileItIsDrawn) {
    const auto image = picture(16, 3);
    MaskCache masks;
    const auto filtered = [] { return MaskCache::Tile{1, 1, {0}, {}}; };
    const Bounds small{{10, 10}, {11, 11}}, large{{10, 40}, {11, 12}}, far{{10, 10}, {5, 5}};
    ASSERT_TRUE(masks.insert_resampled(image, small, filtered()));
    masks.drop_unused_resampled();
    ASSERT_EQ(masks.find_resampled(image, large), nullptr);
    ASSERT_TRUE(masks.insert_resampled(image, large, filtered()));
    masks.drop_unused_resampled();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NE(masks.find_resampled(image, large), nullptr) << frame;
        masks.drop_unused_resampled();
    }
    EXPECT_NE(masks.find_resampled(image, small), nullptr);
    masks.drop_unused_resampled();
    EXPECT_EQ(masks.find_resampled(image, far), nullptr);
    masks.drop_unused_resampled();
    EXPECT_EQ(masks.find_resampled(image, small), nullptr);
}

// Frame after frame of a window whose content changes: what it shows is what its scene draws.
// A run of primitives moved whole from the last scene takes its items from the last frame only where
// the clips open around it are the same: its items are then what reading it again would give.
TEST(SceneDamage, ASpanMovedFromTheLastSceneTakesItsItemsWhereTheClipsAroundItAreTheSame) {
    MaskCache masks;
    cairo_font_options_t* options = create_frame_font_options();
    const PixelRect frame{0, 0, 400, 300};
    Scene before = sample(shaped("Kept"), picture(16, 1));
    const auto at = [&](auto it) { return static_cast<std::size_t>(it - before.primitives.begin()); };
    // The text, the pictures, a clip and the opacity group after it.
    const std::size_t first = at(first_of<TextRun>(before));
    const std::size_t end = at(first_of<PopOpacity>(before)) + 1;
    std::vector<SceneSpan> then(1);
    then[0].first = first;
    then[0].end = end;
    std::vector<SceneItem> items_then = scene_items(before, frame, masks.glyphs(), options, then, {});
    ASSERT_TRUE(then[0].found);
    ASSERT_GT(then[0].end_item, then[0].first_item + 3);
    // Marked, so that items taken over show.
    for (std::size_t i = then[0].first_item; i < then[0].end_item; ++i) items_then[i].key ^= 1;

    struct Case {
        const char* name;
        std::vector<Primitive> head, tail;  // around the moved run
        bool taken;
    };
    const Case cases[] = {
        {"after other primitives",
         {box({{0, 0}, {30, 30}}, Rgba{0, 1, 0, 1}), box({{5, 5}, {9, 9}}, Rgba{})},
         {},
         true},
        {"with primitives after it", {}, {box({{0, 0}, {30, 30}}, Rgba{0, 1, 0, 1})}, true},
        {"inside a clip", {PushClip{{{0, 0}, {200, 200}}, {}}}, {PopClip{}}, false},
        {"inside a clip of the frame's size", {PushClip{{{0, 0}, {400, 300}}, {}}}, {PopClip{}}, false},
        {"inside an opacity group", {PushOpacity{0.5f}}, {PopOpacity{}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene after;
        after.primitives = c.head;
        const std::size_t now = after.primitives.size();
        after.primitives.insert(after.primitives.end(),
                                before.primitives.begin() + static_cast<std::ptrdiff_t>(first),
                                before.primitives.begin() + static_cast<std::ptrdiff_t>(end));
        after.primitives.insert(after.primitives.end(), c.tail.begin(), c.tail.end());
        std::vector<SceneSpan> spans(1);
        spans[0].first = now;
        spans[0].end = now + (end - first);
        spans[0].before =
            SceneSpan::Before{first, then[0].first_item, then[0].end_item, then[0].clip, then[0].area};
        const std::vector<SceneItem> taken =
            scene_items(after, frame, masks.glyphs(), options, spans, items_then);
        const std::vector<SceneItem> read = scene_items(after, frame, masks.glyphs(), options);
        ASSERT_EQ(taken.size(), read.size());
        std::size_t marked = 0;
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            const bool inside = spans[0].found && i >= spans[0].first_item && i < spans[0].end_item;
            if (inside && taken[i].key == (read[i].key ^ 1))
                ++marked;
            else
                EXPECT_EQ(taken[i].key, read[i].key);
            EXPECT_EQ(taken[i].first, read[i].first);
            EXPECT_EQ(taken[i].last, read[i].last);
            EXPECT_EQ(taken[i].extent, read[i].extent);
            EXPECT_EQ(taken[i].whole, read[i].whole);
            EXPECT_EQ(taken[i].image, read[i].image);
            EXPECT_EQ(taken[i].place, read[i].place);
        }
        EXPECT_EQ(marked, c.taken ? then[0].end_item - then[0].first_item : 0);
    }
    cairo_font_options_destroy(options);
}

TEST(SceneDamage, AWindowKeepsTheFrameItsSceneDraws) {
    int step = 0;
    Harness h([&](Window&, Context<FunctionView>&) {
        auto row = div().flex().gap(px(step % 3 * 4)).bg(rgb(0xf4f4f0));
        for (int i = 0; i < 4; ++i) {
            std::move(row).child(div()
                                     .w(px(30 + (i == step % 4 ? 12 : 0)))
                                     .h(px(20))
                                     .rounded(4)
                                     .bg(rgb(i == step % 4 ? 0x3366cc : 0x999999)));
        }
        return div()
            .size_full()
            .bg(rgb(0xffffff))
            .child(std::move(row))
            .child_text(step % 2 ? "odd step" : "even step")
            .into_element();
    });
    for (step = 0; step < 6; ++step) {
        h.window().refresh();
        h.app.run_until_idle();
        MaskCache masks;
        const PixelRect frame{0, 0, 400, 300};
        cairo_surface_t* fresh = frame_of(frame);
        rasterize(h.window().scene(), fresh, h.window().clear_color, &masks);
        EXPECT_EQ(first_difference(h.window().surface(), fresh), "") << "step " << step;
        cairo_surface_destroy(fresh);
    }
}

}  // namespace
}  // namespace gui

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "gui/cached.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/tests/harness.hpp"
#include "gui/text.hpp"
#include "gui/view.hpp"

namespace gui {
namespace {

using testing::FunctionView;
using testing::Harness;

struct Shade {
    int value = 0;
};

// A frame drawn, and the application settled after it.
void settle_frame(Harness& h) {
    h.window().refresh();
    h.app.run_until_idle();
}

// The label of the element with this id in the last frame.
std::string label_in(Harness& h, std::string_view id) {
    const FrameNode* node = h.window().frame_record().find(id);
    return node ? node->label : "(none)";
}

// A panel kept while its title is the same, beside a line drawn anew every frame, with a box inside the
// panel whose clicks count in the panel's own element state and a view of its own.
struct Fixture {
    std::string title = "one";
    std::string beside = "a";
    int renders = 0;
    Entity<FunctionView> inner;
    std::string inner_text = "inner";
    std::unique_ptr<Harness> h;

    Fixture() {
        h = std::make_unique<Harness>([this](Window&, Context<FunctionView>&) {
            return div()
                .flex()
                .flex_col()
                .size_full()
                .child(div().id("beside").label(beside).h(px(20)))
                .child(cached(ElementId("panel"), std::pair(title, static_cast<bool>(inner)),
                              [this](const std::pair<std::string, bool>& in, Window& window, App& app) {
                                  ++renders;
                                  auto clicks =
                                      window.use_keyed_state<int>(ElementId("clicks"), [] { return 0; });
                                  const int shade = app.has_global<Shade>() ? app.global<Shade>().value : 0;
                                  auto panel =
                                      div()
                                          .id("panel-box")
                                          .flex()
                                          .flex_col()
                                          .w(percent(50))
                                          .child(div().id("title").label(in.first).h(px(20)))
                                          .child(div()
                                                     .id("counter")
                                                     .label(std::to_string(*clicks))
                                                     .h(px(20))
                                                     .on_click([clicks](const ClickEvent&, Window& w, App&) {
                                                         ++*clicks;
                                                         w.refresh();
                                                     }))
                                          .child(div().id("shade").label(std::to_string(shade)).h(px(10)));
                                  if (in.second) std::move(panel).child(AnyView(inner).into_element());
                                  return std::move(panel).into_element();
                              }))
                .into_element();
        });
        inner = h->app.new_entity<FunctionView>([this](Context<FunctionView>&) {
            return FunctionView{[this](Window&, Context<FunctionView>&) {
                return div().id("inner").label(inner_text).h(px(10)).into_element();
            }};
        });
        redraw();
    }
    void redraw() { settle_frame(*h); }
    std::string label(std::string_view id) { return label_in(*h, id); }
    Bounds bounds(std::string_view id) {
        const FrameNode* node = h->window().frame_record().find(id);
        return node ? node->bounds : Bounds{};
    }
};

TEST(Cached, AnUnchangedSubtreeIsNotRenderedAgainYetIsDrawnEveryFrame) {
    Fixture f;
    EXPECT_TRUE(f.h->input().click("counter"));
    f.h->app.run_until_idle();
    ASSERT_EQ(f.label("counter"), "1");
    const int first = f.renders;
    const std::uint64_t frames = f.h->window().frame_count();
    for (const char* text : {"b", "c", "d"}) {
        f.beside = text;
        f.redraw();
        EXPECT_EQ(f.label("beside"), text);
    }
    EXPECT_EQ(f.h->window().frame_count(), frames + 3);
    EXPECT_EQ(f.renders, first) << "the panel's inputs did not change";
    // Still drawn and hearing clicks from the kept elements, their element state carried along.
    EXPECT_EQ(f.label("title"), "one");
    EXPECT_EQ(f.label("inner"), "inner");
    EXPECT_EQ(f.bounds("title").size.width, 200);
    EXPECT_TRUE(f.h->input().click("counter"));
    f.h->app.run_until_idle();
    EXPECT_EQ(f.label("counter"), "2");
}

// Each change would leave the old panel on screen if the kept subtree were drawn from.
TEST(Cached, WhatTheSubtreeReadsChangingRendersItAgain) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
        std::function<void(Fixture&)> check;
    };
    const Case cases[] = {
        {"its inputs", [](Fixture& f) { f.title = "two"; },
         [](Fixture& f) { EXPECT_EQ(f.label("title"), "two"); }},
        {"its element state, by a click",
         [](Fixture& f) {
             EXPECT_TRUE(f.h->input().click("counter"));
             EXPECT_TRUE(f.h->input().click("counter"));
         },
         [](Fixture& f) { EXPECT_EQ(f.label("counter"), "2"); }},
        {"a view inside it",
         [](Fixture& f) {
             f.inner_text = "changed";
             f.inner.update(f.h->app, [](FunctionView&, Context<FunctionView>& cx) { cx.notify(); });
         },
         [](Fixture& f) { EXPECT_EQ(f.label("inner"), "changed"); }},
        {"a global", [](Fixture& f) { f.h->app.set_global(Shade{7}); },
         [](Fixture& f) { EXPECT_EQ(f.label("shade"), "7"); }},
        {"the room it is given",
         [](Fixture& f) {
             f.h->window().resize({600, 300});
         },
         [](Fixture& f) { EXPECT_EQ(f.bounds("title").size.width, 300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.beside = "b";
        f.redraw();  // the panel is kept from here
        c.change(f);
        f.redraw();
        c.check(f);
    }
}

// Where a held press began, as a slider's thumb: the pointer's moves anywhere are followed until the
// release.
struct Follow {
    bool pressed = false;
    float x = 0;
};
class FollowsPress final : public Element {
  public:
    explicit FollowsPress(std::shared_ptr<Follow> follow) : follow_(std::move(follow)) {}
    LayoutId request_layout(Window& window, App&) override {
        LayoutStyle style;
        style.height = px(20);
        return window.request_layout(style, {});
    }
    void prepaint(Bounds bounds, Window&, App&) override { bounds_ = bounds; }
    void paint(Window& window, App&) override {
        window.on_mouse_event(
            [follow = follow_, bounds = bounds_](const MouseEvent& e, DispatchPhase phase, Window& w, App&) {
                if (phase != DispatchPhase::Bubble) return;
                if (const auto* down = std::get_if<MouseDownEvent>(&e)) {
                    follow->pressed = bounds.contains(down->position);
                } else if (std::holds_alternative<MouseUpEvent>(e)) {
                    follow->pressed = false;
                } else if (const auto* move = std::get_if<MouseMoveEvent>(&e); move && follow->pressed) {
                    follow->x = move->position.x;
                    w.refresh();
                }
            });
    }

  private:
    std::shared_ptr<Follow> follow_;
    Bounds bounds_;
};

// A panel under a band, holding a box that shows whether the pointer is over it and an element that
// follows a press begun on it.
struct PointerPanel {
    int renders = 0;
    std::shared_ptr<Follow> follow = std::make_shared<Follow>();
    std::unique_ptr<Harness> h;

    PointerPanel() {
        h = std::make_unique<Harness>([this](Window&, Context<FunctionView>&) {
            return div()
                .flex()
                .flex_col()
                .size_full()
                .child(div().id("band").h(px(20)).flex_none())
                .child(cached(
                    ElementId("panel"), 0,
                    [this](const int&, Window& window, App&) {
                        ++renders;
                        auto over = window.use_keyed_state<bool>(ElementId("over"), [] { return false; });
                        return div()
                            .flex()
                            .flex_col()
                            .w(px(100))
                            .child(div()
                                       .id("spot")
                                       .h(px(20))
                                       .label(*over ? "over" : "away")
                                       .on_hover([over](bool now, Window& w, App&) {
                                           *over = now;
                                           w.refresh();
                                       }))
                            .child(div().id("followed").label(std::to_string(int(follow->x))).h(px(20)))
                            .child(AnyElement(std::make_unique<FollowsPress>(follow)))
                            .into_element();
                    }))
                .into_element();
        });
        redraw();
        redraw();
    }
    void redraw() { settle_frame(*h); }
    std::string label(std::string_view id) { return label_in(*h, id); }
};

// A canvas drag past the panels must not build them again at every step, yet a move that reaches a
// panel must.
TEST(Cached, APointerMoveRendersAgainOnlyTheSubtreesItIsOverLeftOrWasPressedIn) {
    {
        PointerPanel p;
        const int renders = p.renders;
        for (const float x : {150.0f, 250.0f, 350.0f}) {
            p.h->input().move_to({x, 100});
            p.redraw();
        }
        p.h->input().scroll({300, 100}, {0, 2});
        p.redraw();
        EXPECT_EQ(p.renders, renders) << "the pointer never came near the panel";
        EXPECT_EQ(p.label("spot"), "away");
    }
    struct Case {
        const char* name;
        std::function<void(PointerPanel&)> move;
        const char* id;
        const char* shows;
    };
    const Case cases[] = {
        {"onto it",
         [](PointerPanel& p) {
             p.h->input().move_to({50, 30});
         },
         "spot", "over"},
        {"off it",
         [](PointerPanel& p) {
             p.h->input().move_to({50, 30});
             p.redraw();
             p.h->input().move_to({300, 100});
         },
         "spot", "away"},
        {"away from it, holding a press begun on it",
         [](PointerPanel& p) {
             p.h->input().mouse_down({50, 70});
             p.redraw();
             p.h->input().move_to({300, 100});
             p.redraw();
             p.h->input().move_to({350, 100});
         },
         "followed", "350"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerPanel p;
        p.h->input().move_to({300, 100});
        p.redraw();
        c.move(p);
        p.redraw();
        EXPECT_EQ(p.label(c.id), c.shows);
    }
}

// A popover drawn from inside a kept subtree is placed after the tree, from the subtree's own boxes.
TEST(Cached, ALayerDeferredFromTheSubtreeIsLaidOutFromItsBoxes) {
    Harness h([](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .p(px(10))
            .child(cached(ElementId("panel"), 0,
                          [](const int&, Window&, App&) {
                              return div()
                                  .flex()
                                  .flex_col()
                                  .child(div().h(px(30)))
                                  .child(deferred(div().id("layer").flex().flex_col().child(
                                      div().id("layer-row").w(px(40)).h(px(15)))))
                                  .into_element();
                          }))
            .into_element();
    });
    for (int frame = 0; frame < 2; ++frame) {
        h.window().refresh();
        h.app.run_until_idle();
        const FrameNode* row = h.window().frame_record().find("layer-row");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->bounds, (Bounds{{10, 40}, {40, 15}}));
    }
}

// A panel kept while its shade is the same, under a band drawn anew every frame whose height places
// it. Inside: a box that restyles on hover, a row whose hover restyles its icon, and (when asked) a
// field that shows keyboard focus; a canvas counts the panel's paintings. Without the field nothing
// in the panel listens to the pointer, so a pointer move alone does not render it again.
struct PaintedPanel {
    bool with_field = false;
    std::uint32_t shade = 0x101010;
    float band = 20;
    int band_frames = 0;
    int paints = 0;
    FocusHandle focus;
    std::unique_ptr<Harness> h;

    explicit PaintedPanel(bool field) : with_field(field) {
        h = std::make_unique<Harness>([this](Window&, Context<FunctionView>&) {
            ++band_frames;
            return div()
                .flex()
                .flex_col()
                .size_full()
                .bg(rgb(0xffffff))
                .child(div().id("band").label(std::to_string(band_frames)).h(px(band)))
                // The focus handle is made once the window is: the panel renders again then.
                .child(cached(
                    ElementId("panel"), std::pair(shade, focus.valid()),
                    [this](const std::pair<std::uint32_t, bool>& in, Window&, App&) {
                        auto panel =
                            div()
                                .flex()
                                .flex_col()
                                .w(px(100))
                                .child(div()
                                           .id("hoverable")
                                           .h(px(20))
                                           .bg(rgb(in.first))
                                           .hover(style().bg(rgb(0x202020))))
                                .child(div()
                                           .id("row")
                                           .group("row")
                                           .h(px(20))
                                           .bg(rgb(0xdddddd))
                                           .child(div()
                                                      .w(px(10))
                                                      .h(px(10))
                                                      .bg(rgb(0x0000aa))
                                                      .group_hover("row", style().bg(rgb(0x00aa00)))))
                                .child(canvas<bool>([](Bounds, Window&, App&) { return true; },
                                                    [this](Bounds b, bool&, Window& w, App&) {
                                                        ++paints;
                                                        w.paint_quad(Quad{b, rgb(0x804020), {}, {}, {}});
                                                    })
                                           .with_style([] {
                                               LayoutStyle style;
                                               style.height = px(10);
                                               return style;
                                           }()));
                        if (with_field)
                            std::move(panel).child(div()
                                                       .id("field")
                                                       .h(px(20))
                                                       .bg(rgb(0xeeeeee))
                                                       .track_focus(focus)
                                                       .focus_visible(style().bg(rgb(0xff0000))));
                        return std::move(panel).into_element();
                    }))
                .into_element();
        });
        focus = h->app.new_focus_handle();
        redraw();
    }
    void redraw() {
        h->window().refresh();
        h->app.run_until_idle();
    }
    // The panel's pixel at (x, y) from its top left.
    std::uint32_t pixel(int x, int y) { return h->pixel(x, static_cast<int>(band) + y); }
};

TEST(Cached, AKeptSubtreeIsPaintedFromWhatItRegisteredInTheLastFrame) {
    PaintedPanel p(true);
    const int paints = p.paints;
    for (int frame = 0; frame < 3; ++frame) {
        p.redraw();
        ASSERT_EQ(p.h->window().frame_record().find("band")->label, std::to_string(p.band_frames));
        EXPECT_EQ(p.pixel(50, 10), 0x101010u);
        EXPECT_EQ(p.pixel(5, 25), 0x0000aau);
        EXPECT_EQ(p.pixel(50, 45), 0x804020u);
        EXPECT_EQ(p.pixel(50, 60), 0xeeeeeeu);
    }
    EXPECT_EQ(p.paints, paints) << "the panel was painted again although nothing it read changed";
    // What it registered holds: its nodes are in the frame's record and Tab reaches its field.
    ASSERT_NE(p.h->window().frame_record().find("row"), nullptr);
    EXPECT_EQ(p.h->window().frame_record().find("row")->bounds, (Bounds{{0, 40}, {100, 20}}));
    p.h->input().press("tab");
    p.h->app.run_until_idle();
    EXPECT_TRUE(p.focus.is_focused(p.h->window()));
    EXPECT_EQ(p.pixel(50, 60), 0xff0000u);
}

// Each change would leave the panel as it was last painted if its painting were replayed.
TEST(Cached, WhatAKeptSubtreePaintsChangesWithHoverFocusAndPlace) {
    struct Case {
        const char* name;
        bool field;
        std::function<void(PaintedPanel&)> change;
        int x, y;  // in the panel
        std::uint32_t shows;
    };
    const Case cases[] = {
        {"the pointer over a box", false,
         [](PaintedPanel& p) {
             p.h->input().move_to({50, p.band + 10});
         },
         50, 10, 0x202020},
        {"the pointer over a group", false,
         [](PaintedPanel& p) {
             p.h->input().move_to({50, p.band + 30});
         },
         5, 25, 0x00aa00},
        {"the pointer leaving a box", false,
         [](PaintedPanel& p) {
             p.h->input().move_to({50, p.band + 10});
             p.redraw();
             p.redraw();
             p.h->input().move_to({300, 5});
         },
         50, 10, 0x101010},
        {"a new place", false, [](PaintedPanel& p) { p.band = 50; }, 5, 25, 0x0000aa},
        {"its inputs", false, [](PaintedPanel& p) { p.shade = 0x404040; }, 50, 10, 0x404040},
        {"keyboard focus", true, [](PaintedPanel& p) { p.h->window().focus(p.focus, true); }, 50, 60,
         0xff0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedPanel p(c.field);
        p.h->input().move_to({300, 5});
        p.redraw();
        p.redraw();
        const int paints = p.paints;
        c.change(p);
        p.redraw();
        EXPECT_EQ(p.pixel(c.x, c.y), c.shows);
        EXPECT_GT(p.paints, paints);
        p.redraw();
        EXPECT_EQ(p.pixel(c.x, c.y), c.shows) << "painted again from the frame before";
    }
}

// Notes where it was prepainted, outside the tree, as bounds publishers do.
class NotesItsBounds final : public Element {
  public:
    explicit NotesItsBounds(std::optional<Bounds>* noted) : noted_(noted) {}
    LayoutId request_layout(Window& window, App&) override {
        LayoutStyle style;
        style.height = px(10);
        return window.request_layout(style, {});
    }
    void prepaint(Bounds bounds, Window& window, App&) override {
        window.prepaint_effect([noted = noted_, bounds](Window&, App&) { *noted = bounds; });
    }
    void paint(Window&, App&) override {}

  private:
    std::optional<Bounds>* noted_;
};

// A panel kept while its shade is the same, under a band that may take a hitbox of its own and a space
// whose height places it, in a box that may clip it. Inside: a box with the pointer cursor and a tooltip,
// kept on its own; a scrolling list whose offset is element state; an element that notes its bounds
// outside; and a painting that asks about the focus, so that the panel is never painted again from the
// last frame.
struct PrepaintedPanel {
    float space = 0;
    bool band_hit = false;
    float room = 300;
    std::uint32_t shade = 0x101010;
    std::optional<Bounds> noted;
    std::unique_ptr<Harness> h;

    PrepaintedPanel() {
        h = std::make_unique<Harness>([this](Window&, Context<FunctionView>&) {
            auto band = div().id("band").h(px(20)).flex_none();
            if (band_hit) std::move(band).bg(rgb(0xffffff));
            auto panel = cached(ElementId("panel"), shade, [this](const std::uint32_t& in, Window&, App&) {
                auto list = div().id("list").h(px(40)).overflow_y_scroll().flex().flex_col();
                for (int i = 0; i < 5; ++i)
                    std::move(list).child(div().id("item-" + std::to_string(i)).flex_none().h(px(20)));
                return div()
                    .flex()
                    .flex_col()
                    .flex_none()
                    .w(px(100))
                    // Kept on its own inside the panel, as a menu strip in a title bar.
                    .child(cached(ElementId("inner"), in,
                                  [](const std::uint32_t& shade, Window&, App&) {
                                      return div()
                                          .id("tipped")
                                          .h(px(20))
                                          .bg(rgb(shade))
                                          .cursor_pointer()
                                          .tooltip([](Window&, App&) {
                                              return div().id("tip").w(px(30)).h(px(10)).into_element();
                                          })
                                          .into_element();
                                  }))
                    .child(std::move(list))
                    .child(AnyElement(std::make_unique<NotesItsBounds>(&noted)))
                    .child(canvas<bool>(nullptr,
                                        [](Bounds, bool&, Window& w, App&) { (void)w.contains_focused(1); }))
                    .into_element();
            });
            return div()
                .flex()
                .flex_col()
                .size_full()
                .child(std::move(band))
                .child(div().h(px(room)).flex_none().overflow_hidden().child(
                    div()
                        .h(px(280))
                        .flex_none()
                        .flex()
                        .flex_col()
                        .child(div().h(px(space)).flex_none())
                        .child(std::move(panel))))
                .into_element();
        });
        h->app.set_global(CachedRenders{});
        redraw();
    }
    void redraw() {
        h->window().refresh();
        h->app.run_until_idle();
    }
    std::vector<std::string>& prepainted() { return h->app.global<CachedRenders>().prepainted; }
    Point in_panel(float x, float y) const { return {x, 20 + space + y}; }
    // Where the noting element is, under the list.
    Bounds under_list() {
        const Bounds list = *h->input().bounds_of("list");
        return {{list.origin.x, list.bottom()}, {100, 10}};
    }
};

TEST(Cached, AKeptSubtreeIsPrepaintedFromWhatItPutInTheLastFrame) {
    PrepaintedPanel p;
    p.h->input().move_to(p.in_panel(50, 30));
    p.redraw();
    p.h->input().scroll(p.in_panel(50, 30), {0, -1});
    p.h->input().move_to(p.in_panel(50, 10));
    p.h->clock->advance(std::chrono::milliseconds(501));
    p.h->app.run_until_idle();
    ASSERT_TRUE(p.h->input().bounds_of("tip"));
    const float scrolled = p.h->input().bounds_of("item-1")->origin.y;
    ASSERT_LT(scrolled, p.in_panel(0, 40).y);
    p.prepainted().clear();
    for (int frame = 0; frame < 3; ++frame) {
        p.noted.reset();
        p.redraw();
        EXPECT_EQ(p.noted, p.under_list()) << "its effect outside was done again";
        EXPECT_TRUE(p.h->input().bounds_of("tip")) << "its claim on the tooltip holds";
        EXPECT_EQ(p.h->window().cursor_style(), CursorStyle::PointingHand);
    }
    EXPECT_TRUE(p.prepainted().empty()) << "prepainted again although nothing it read changed";
    // Its element state was carried: the list keeps its offset when the panel renders anew.
    p.shade = 0x202020;
    p.redraw();
    EXPECT_EQ(p.h->input().bounds_of("item-1")->origin.y, scrolled);
}

// Each change would leave the panel's hitboxes where they were, or under the wrong ids, if its
// prepaint were replayed; the pointer stays still, so nothing the panel hears renders it again.
TEST(Cached, WhatAKeptSubtreePrepaintsChangesWithPlaceHitboxesAndClip) {
    struct Case {
        const char* name;
        std::function<void(PrepaintedPanel&)> change;
        Point pointer;
        CursorStyle shows;
    };
    const Case cases[] = {
        {"a new place", [](PrepaintedPanel& p) { p.space = 30; }, {50, 60}, CursorStyle::PointingHand},
        {"a hitbox put in before it",
         [](PrepaintedPanel& p) { p.band_hit = true; },
         {50, 30},
         CursorStyle::PointingHand},
        {"a clip around it", [](PrepaintedPanel& p) { p.room = 5; }, {50, 30}, CursorStyle::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepaintedPanel p;
        p.h->input().move_to(c.pointer);
        p.redraw();
        p.redraw();
        c.change(p);
        p.prepainted().clear();
        p.redraw();
        EXPECT_EQ(p.h->window().cursor_style(), c.shows);
        EXPECT_EQ(p.noted, p.under_list());
        EXPECT_EQ(p.prepainted(), (std::vector<std::string>{"panel", "inner"}));
    }
}

}  // namespace
}  // namespace gui

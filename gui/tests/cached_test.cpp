#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    void redraw() {
        h->window().refresh();
        h->app.run_until_idle();
    }
    std::string label(std::string_view id) {
        const FrameNode* node = h->window().frame_record().find(id);
        return node ? node->label : "(none)";
    }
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

}  // namespace
}  // namespace gui

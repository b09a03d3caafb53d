// The title bar, the rail, the context bar, the inspector, the pages strip and the status bar are kept from
// frame to frame
// while what they show stays the same: a key in the text builds none of them again, and each thing they show
// that changes shows at once.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gui/cached.hpp"
#include "layout/model/story_text.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/rail.hpp"
#include "quirel_app/editor/pointer/canvas_view.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"

namespace quirel_app::editor::window {
namespace {

constexpr std::array<std::string_view, 6> kPanels = {"title-panel",     "rail-panel",  "context-panel",
                                                     "inspector-panel", "strip-panel", "status-panel"};

struct KeptPanels : testing::WindowFixture {
    KeptPanels() {
        open(editor::testing::framed_state({"one paragraph of text", "and another"}));
        run([](Editor& e, gui::Window&, EditorContext& cx) {
            e.current()->caret = TextCaret{50, 30, {0, 3}, {0, 3}};
            cx.notify();
        });
        settle();
        // Setting the log is a global's change, which builds every panel once more.
        h.app.set_global(gui::CachedRenders{});
        settle();
    }
    std::vector<std::string>& renders() { return h.app.global<gui::CachedRenders>().ids; }
    bool rendered(std::string_view panel) { return std::ranges::find(renders(), panel) != renders().end(); }
    std::string story_text() {
        const auto& story = *read().current()->history().current_state().layout.stories.front();
        return layout::model::story_text_lines(story.blocks);
    }
    bool toggled(std::string_view id) {
        const gui::FrameNode* n = node(id);
        return n && n->states.toggled;
    }
    bool selected(std::string_view id) {
        const gui::FrameNode* n = node(id);
        return n && n->states.selected;
    }
    // Whether the frame draws a filled box over the whole of the element, or the picture inside it.
    bool filled(std::string_view id, const gui::Image* picture = nullptr) {
        const gui::FrameNode* n = node(id);
        if (!n) return false;
        return std::ranges::any_of(h.window().scene().primitives, [&](const gui::Primitive& p) {
            if (const auto* image = std::get_if<gui::ImagePrimitive>(&p))
                return picture && image->image.get() == picture &&
                       !image->bounds.intersect(n->bounds).empty();
            const auto* quad = std::get_if<gui::Quad>(&p);
            return !picture && quad && quad->background && quad->bounds == n->bounds;
        });
    }
};

TEST_F(KeptPanels, AKeyInTheTextBuildsNoPanelAgain) {
    for (const std::string_view panel : kPanels) ASSERT_TRUE(rendered(panel)) << panel;
    // The first key gives the title bar a step to undo and marks the document edited.
    run([](Editor& e, gui::Window& w, EditorContext& cx) { text::insert_text_at_caret(e, "p", w, cx); });
    settle();
    EXPECT_TRUE(rendered("title-panel"));
    // A Return too: the caret's new paragraph has the attributes of the one it left.
    const struct {
        const char* typed;
        const char* shown;
    } keys[] = {{"q", "onepq"}, {"\n", "onepq\n"}, {"r", "\nr"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.shown);
        renders().clear();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            text::insert_text_at_caret(e, key.typed, w, cx);
        });
        settle();
        ASSERT_NE(story_text().find(key.shown), std::string::npos) << story_text();
        EXPECT_TRUE(renders().empty()) << renders().front();
    }
    EXPECT_TRUE(has("rail-text") && has("ctx-bold") && has("quick-body") && has("page-of"));
}

// The Styles tab counts the paragraphs of each style: a key that keeps them builds it not again, and a
// style given to a paragraph shows in its count, and as the one at the caret where the caret is.
TEST_F(KeptPanels, TheStylesTabIsKeptWhileItsStylesAndTheirUsesStay) {
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.inspector_tab = 1;
        cx.notify();
    });
    settle();
    ASSERT_TRUE(rendered("inspector-styles-panel"));
    renders().clear();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { text::insert_text_at_caret(e, "q", w, cx); });
    settle();
    EXPECT_FALSE(rendered("inspector-styles-panel"));

    const auto uses = [](std::string_view style, const char* count) {
        return [style, count](KeptPanels& f) {
            return f.texts("pstyle-" + std::string(style)).find(count) != std::string::npos;
        };
    };
    struct Case {
        const char* name;
        std::function<void(Editor&, gui::Window&, EditorContext&)> change;
        std::function<bool(KeptPanels&)> shown;
    };
    const Case cases[] = {
        // In one update: the caret is where it was when the frame is drawn.
        {"the style of a paragraph away from the caret",
         [](Editor& e, gui::Window& w, EditorContext& cx) {
             const TextCaret at = *e.current()->caret;
             e.current()->caret = TextCaret{at.frame, at.story, {1, 0}, {1, 0}};
             text::apply_text_style(e, "h2", false, w, cx);
             e.current()->caret = at;
         },
         uses("h2", " 1 use")},
        {"the style at the caret",
         [](Editor& e, gui::Window& w, EditorContext& cx) { text::apply_text_style(e, "h1", false, w, cx); },
         [&](KeptPanels& f) { return f.selected("pstyle-h1") && uses("h1", " 1 use")(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shown(*this)) << "shown before the change";
        run(c.change);
        settle();
        EXPECT_TRUE(c.shown(*this)) << texts("inspector-styles");
    }
}

TEST_F(KeptPanels, WhatAPanelShowsChangesAtOnce) {
    using Change = std::function<void(KeptPanels&)>;
    struct Case {
        const char* name;
        Change change;
        std::function<bool(KeptPanels&)> shown;
    };
    const auto dispatch = [](auto action) {
        return [action](KeptPanels& f) { f.h.window().dispatch_action(action, f.h.app); };
    };
    const auto edit = [](std::function<void(Editor&, gui::Window&, EditorContext&)> change) {
        return [change](KeptPanels& f) { f.run(change); };
    };
    const auto picture = std::make_shared<gui::Image>();
    picture->width = picture->height = 4;
    picture->pixels.assign(16, 0xffff0000u);
    const Case cases[] = {
        {"the document edited and a step to undo, in the title bar",
         edit(
             [](Editor& e, gui::Window& w, EditorContext& cx) { text::insert_text_at_caret(e, "q", w, cx); }),
         [](KeptPanels& f) {
             return f.texts("save-state") == "Edited" && f.node("undo") && !f.node("undo")->states.disabled;
         }},
        {"bold, in the context bar", dispatch(quirel::Bold{}),
         [](KeptPanels& f) { return f.selected("ctx-bold"); }},
        {"the step to undo, in the title bar", dispatch(quirel::Italic{}),
         [](KeptPanels& f) {
             return f.node("undo") && f.node("undo")->label.find("Italic") != std::string::npos;
         }},
        {"the paragraph style, in the context bar and the inspector",
         edit([](Editor& e, gui::Window& w, EditorContext& cx) {
             text::apply_text_style(e, "h1", false, w, cx);
         }),
         [](KeptPanels& f) {
             return f.selected("quick-h1") && f.texts("ctx-style").find("Title") != std::string::npos;
         }},
        {"the type size, in the context bar and the inspector",
         edit([](Editor& e, gui::Window& w, EditorContext& cx) { text::set_type_size(e, 31, w, cx); }),
         [](KeptPanels& f) {
             return f.texts("ctx-size").find("31") != std::string::npos &&
                    f.texts("text-size").find("31") != std::string::npos;
         }},
        {"the inspector's tab", edit([](Editor& e, gui::Window&, EditorContext& cx) {
             e.inspector_tab = 1;
             cx.notify();
         }),
         [](KeptPanels& f) { return !f.has("quick-body"); }},
        {"the tool, in the rail",
         [](KeptPanels& f) {
             bars::choose_rail_tool(f.editor.downgrade(), "ellipse", f.h.window(), f.h.app);
         },
         [](KeptPanels& f) { return f.toggled("rail-ellipse"); }},
        {"the zoom, in the status bar", edit([](Editor& e, gui::Window&, EditorContext& cx) {
             const double zoom = e.canvas.read(cx.app()).viewport.zoom;
             pointer::zoom_canvas_by_factor(e, cx.app(), 3.0 / zoom, {0, 0});
         }),
         [](KeptPanels& f) { return f.texts("zoom-menu").find("300%") != std::string::npos; }},
        {"the page, in the status bar and the pages strip", dispatch(quirel::NextPage{}),
         [](KeptPanels& f) {
             return f.texts("page-of").find('2') != std::string::npos && f.filled("strip-spread-1");
         }},
        {"a page's picture drawn again, in the pages strip",
         [&](KeptPanels& f) {
             f.run([&](Editor& e, gui::Window&, EditorContext& cx) {
                 e.current()->thumbnails[0].picture = picture;
                 cx.notify();
             });
         },
         [&](KeptPanels& f) { return f.filled("strip-page-0", picture.get()); }},
        {"the selection, in the status bar",
         edit([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {12}, cx); }),
         [](KeptPanels& f) { return f.has("status-selected"); }},
        // Last: the help panel takes the keyboard.
        {"the help shown, in the title bar", edit([](Editor& e, gui::Window&, EditorContext& cx) {
             e.help_shown = true;
             cx.notify();
         }),
         [](KeptPanels& f) { return f.selected("help"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shown(*this)) << "shown before the change";
        c.change(*this);
        settle();
        EXPECT_TRUE(c.shown(*this)) << h.window().frame_record().dump();
    }
}

}  // namespace
}  // namespace quirel_app::editor::window

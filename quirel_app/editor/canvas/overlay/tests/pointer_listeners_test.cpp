#include <gtest/gtest.h>

#include "layout/model/item_edit.hpp"
#include "quirel_app/editor/canvas/overlay/tests/canvas_host.hpp"
#include "quirel_app/editor/preview.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;

struct PointerListeners : testing::CanvasHost {
    int moves = 0;
    std::optional<gui::Point> last_move;
    void SetUp() override {
        handlers.up = canvas_pointer_handlers().up;
        handlers.move = [this](Editor&, const gui::MouseMoveEvent& event, gui::Window&, EditorContext&) {
            ++moves;
            last_move = event.position;
        };
        open(testing::overlay_state());
    }
    std::size_t steps() { return tab().history().steps.size(); }
    // A move of the turned shape, as the pointer steps leave it while the button is held.
    void drag_shape() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            const doc_format::DocumentState& base = e.current()->history().current_state();
            MoveGesture move{
                doc_format::clone_document_state(base), {testing::kTurned}, {0, 0}, 0, false, true};
            doc_format::DocumentState moved = doc_format::clone_document_state(base);
            model::move_items(moved.layout, move.items, 30, 10);
            e.gesture = std::move(move);
            show_preview_state(e, std::move(moved), w, cx);
        });
        h.redraw();
    }
};

TEST_F(PointerListeners, ADragReleasedOutsideTheCanvasCommitsWithTheLeftOrMiddleButtonOnly) {
    const gui::Point outside{590, 710};
    for (const auto& [button, commits] :
         {std::pair{gui::MouseButton::Right, false}, std::pair{gui::MouseButton::Left, true},
          std::pair{gui::MouseButton::Middle, true}}) {
        drag_shape();
        const std::size_t before = steps();
        h.input().mouse_up(outside, button);
        EXPECT_EQ(steps(), before + (commits ? 1 : 0)) << static_cast<int>(button);
        EXPECT_EQ(editor.read(h.app).gesture.has_value(), !commits) << static_cast<int>(button);
        if (!commits) run([](Editor& e, gui::Window&, EditorContext&) { e.gesture.reset(); });
    }
}

TEST_F(PointerListeners, MovesOutsideTheCanvasReachTheDragUpdateOncePerEvent) {
    h.input().move_to({590, 710});
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(last_move, (gui::Point{590, 710}));
}

TEST_F(PointerListeners, TheCapturePhaseAndAReleasedEditorDoNothing) {
    drag_shape();
    const std::size_t before = steps();
    const gui::MouseEvent up = gui::MouseUpEvent{gui::MouseButton::Left, {590, 710}, {}, 1};
    const gui::MouseEvent move = gui::MouseMoveEvent{{590, 710}, gui::MouseButton::Left, {}};
    on_window_pointer_release(editor.downgrade(), handlers, up, gui::DispatchPhase::Capture, h.window(),
                              h.app);
    on_window_pointer_move(editor.downgrade(), handlers, move, gui::DispatchPhase::Capture, h.window(),
                           h.app);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(moves, 0);

    gui::WeakEntity<Editor> released;
    {
        auto other = h.app.new_entity<Editor>([](EditorContext&) { return Editor{}; });
        released = other.downgrade();
    }
    on_window_pointer_release(released, handlers, up, gui::DispatchPhase::Bubble, h.window(), h.app);
    on_window_pointer_move(released, handlers, move, gui::DispatchPhase::Bubble, h.window(), h.app);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(steps(), before);
}

TEST_F(PointerListeners, TypingReachesTheEditorOnlyWhileTheCanvasHasTheFocusAndACaretShows) {
    auto text = [&] {
        const model::Story* story =
            model::find_story(tab().history().current_state().layout, testing::kMisspeltStory);
        return model::paragraph_text(std::get<model::Para>(story->blocks[0]));
    };
    const std::string before = text();
    run([](Editor& e, gui::Window& w, EditorContext&) { w.focus(e.canvas_focus); });
    auto type = [&](std::string t) {
        h.window().dispatch_text_input(gui::TextInputEvent{std::move(t)}, h.app);
        h.app.run_until_idle();
    };
    type("x");
    EXPECT_EQ(text(), before);  // no caret
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.current()->caret = TextCaret{std::nullopt, testing::kMisspeltStory, {0, 0}, {0, 0}};
    });
    h.redraw();
    type("x");
    EXPECT_EQ(text(), "x" + before);
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"

namespace gui {

// The ids of the kept subtrees that rendered again, and of those prepainted anew, in order, while a test
// or a benchmark has set it as a global: how they tell a kept panel from one built anew.
struct CachedRenders {
    std::vector<std::string> ids;
    std::vector<std::string> prepainted;
};

// A subtree rendered from `inputs` alone, kept with its layout from one frame to the next.
//
// The rule for keeping it: its inputs compare equal to the last frame's; the window's look, focus and
// the application's globals (KeptContext) are the same; and Window::kept_still_valid holds (no view in
// it notified, nothing it listens to heard an event, it asked for no redraw while drawn). Its own room
// may change: the kept layout is measured and placed again within the new room. A kept subtree placed as
// before is prepainted again from what its last prepaint put in (Window::replay_kept_prepaint) while it
// sits after the same hitboxes, within the same bounds and clip, and the pointer reads the same; so an
// element whose prepaint writes anywhere else says so through Window::prepaint_effect, or
// Window::prepaint_not_replayable. It is painted again from what it
// registered in the last frame while its bounds, its hitboxes, the hover it read and the clip around
// it are the same (Window::replay_kept_paint), and painted anew otherwise.
//
// So `render(inputs, window, app)` must build its elements from the inputs, the window's look and the
// application's globals only, and do nothing else: entities it reads belong in the inputs, and so does
// anything its elements draw from (a picture drawn again is a new one).
template <typename Inputs, typename Render>
class CachedElement final : public Element {
  public:
    CachedElement(ElementId id, Inputs inputs, Render render)
        : id_(std::move(id)), inputs_(std::move(inputs)), render_(std::move(render)) {}

    LayoutId request_layout(Window& window, App& app) override {
        window.push_element_id(id_);
        kept_ = window.element_state<Kept>(window.global_id_hash(), [] { return Kept{}; });
        Kept& kept = *kept_;
        const Window::KeptContext context = window.kept_context();
        if (kept.subtree && kept.inputs == inputs_ && kept.context == context &&
            window.kept_still_valid(kept.trace)) {
            window.keep_subtree(kept.trace);
        } else {
            if (kept.subtree) window.retire(std::move(kept.subtree));
            kept.inputs = std::move(inputs_);
            kept.context = context;
            kept.trace = {};
            kept.placed.reset();
            kept.rendered = true;
            kept.engine->clear();
            if (app.has_global<CachedRenders>()) app.global<CachedRenders>().ids.push_back(id_.name());
            LayoutEngine* outer = window.swap_layout_engine(kept.engine.get());
            window.begin_kept(kept.trace);
            kept.subtree = into_any(render_(*kept.inputs, window, app));
            kept.root = kept.subtree->request_layout(window, app);
            window.end_kept();
            window.swap_layout_engine(outer);
        }
        // The box here holds the subtree's own box: its size rules and margins, its padding and
        // border inside.
        LayoutStyle style = kept.engine->style(kept.root);
        style.padding = {};
        style.border = {};
        const LayoutId id = window.request_measured_layout(
            style, [kept = kept_, rem = context.rem](
                       std::optional<float> known_width, std::optional<float> known_height,
                       std::optional<float> available_width, std::optional<float> available_height) {
                return kept->engine->measure(kept->root, known_width, known_height, available_width,
                                             available_height, rem);
            });
        window.pop_element_id();
        return id;
    }

    void prepaint(Bounds bounds, Window& window, App& app) override {
        Kept& kept = *kept_;
        bool placed_as_before = !kept.rendered;
        kept.rendered = false;
        if (kept.placed != bounds.size || kept.engine->measured_since_place()) {
            kept.engine->place(kept.root, bounds.size, window.rem_size());
            kept.placed = bounds.size;
            placed_as_before = false;
        }
        enter(window);
        if (!placed_as_before || !window.replay_kept_prepaint(bounds)) {
            if (app.has_global<CachedRenders>()) app.global<CachedRenders>().prepainted.push_back(id_.name());
            window.begin_kept_prepaint(bounds);
            kept.subtree->prepaint(bounds, window, app);
            window.end_kept_prepaint();
        }
        leave(window);
    }

    void paint(Window& window, App& app) override {
        enter(window);
        if (!window.replay_kept_paint()) {
            window.begin_kept_paint();
            kept_->subtree->paint(window, app);
            window.end_kept_paint();
        }
        leave(window);
    }

  private:
    struct Kept {
        std::optional<Inputs> inputs;
        Window::KeptContext context;
        Window::KeptTrace trace;
        AnyElement subtree;
        std::unique_ptr<LayoutEngine> engine = std::make_unique<LayoutEngine>();  // its boxes, kept with it
        LayoutId root = 0;
        std::optional<Size> placed;
        bool rendered = false;  // rendered anew this frame, not yet prepainted
    };

    void enter(Window& window) {
        window.push_element_id(id_);
        outer_ = window.swap_layout_engine(kept_->engine.get());
        window.begin_kept(kept_->trace);
    }
    void leave(Window& window) {
        window.end_kept();
        window.swap_layout_engine(outer_);
        window.pop_element_id();
    }

    ElementId id_;
    Inputs inputs_;
    Render render_;
    std::shared_ptr<Kept> kept_;
    LayoutEngine* outer_ = nullptr;
};

// A subtree kept while `inputs` compare equal (see CachedElement for the rule): `render` is called
// with the inputs, the window and the application when they change.
template <typename Inputs, typename Render>
AnyElement cached(ElementId id, Inputs inputs, Render render) {
    return std::make_unique<CachedElement<Inputs, Render>>(std::move(id), std::move(inputs),
                                                           std::move(render));
}

}  // namespace gui

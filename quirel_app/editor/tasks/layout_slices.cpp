#include "quirel_app/editor/tasks/layout_slices.hpp"

#include <chrono>

#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor::tasks {

namespace {
constexpr auto slice_pause = std::chrono::milliseconds(1);
}  // namespace

void start_layout_slices(Editor&, std::uint32_t serial, gui::Window& window, EditorContext& cx) {
    start_task(cx.app(), cx.weak_entity(), window.id(), cx.app().timer(slice_pause), EveryOutcome{},
               [serial](Editor& e, gui::Window* w, EditorContext& c) {
                   // A frame owed, the edit's own most often, is drawn before the next slice.
                   if (w && w->needs_draw()) return start_layout_slices(e, serial, *w, c);
                   if (compose_slice(e, serial, w, c) && w) start_layout_slices(e, serial, *w, c);
               });
}

void install_layout_slices(EditorServices& services) {
    services.start_layout_slices = start_layout_slices;
}

}  // namespace quirel_app::editor::tasks

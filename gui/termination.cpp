#include "gui/termination.hpp"

#include "gui/app.hpp"
#include "gui/window.hpp"
#include "platform/termination_signals.hpp"

namespace gui {

bool request_termination(App& app) {
    if (app.stopped()) return true;
    if (app.has_global<TerminationGuard>()) {
        // Copied out: the guard may replace itself.
        auto guard = app.global<TerminationGuard>().should_terminate;
        if (guard && guard(app) == TerminationReply::Cancel) return false;
    }
    app.quit();
    return true;
}

std::shared_ptr<platform::TerminationSignals> watch_termination_signals(App& app) {
    return std::make_shared<platform::TerminationSignals>(
        [&app](int) { app.post([](App& a) { request_termination(a); }); });
}

void hide_application(App& app) {
    for (WindowId id : app.windows()) {
        if (Window* window = app.window(id)) window->minimize();
    }
}

void hide_other_applications(App&) {}
void show_all_applications(App&) {}

}  // namespace gui

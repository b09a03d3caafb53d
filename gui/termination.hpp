#pragma once

#include <functional>
#include <memory>

namespace platform {
class TerminationSignals;
}

namespace gui {

class App;

enum class TerminationReply { Now, Cancel };

// The App global that every request to end the program asks first (the last window closed, the
// window manager, Ctrl+Q, SIGTERM and SIGINT, the session ending). Without one the App quits.
struct TerminationGuard {
    std::function<TerminationReply(App&)> should_terminate;
};

// Asks the guard and quits when it answers Now; true when the App quit.
bool request_termination(App& app);

// SIGTERM and SIGINT become termination requests on the App's main thread while the result lives.
std::shared_ptr<platform::TerminationSignals> watch_termination_signals(App& app);

// The Linux forms of the application-wide window operations: hiding minimises every window;
// there are no other applications' windows to hide or show.
void hide_application(App& app);
void hide_other_applications(App& app);
void show_all_applications(App& app);

}  // namespace gui

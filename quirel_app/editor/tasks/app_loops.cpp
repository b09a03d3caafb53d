#include "quirel_app/editor/tasks/app_loops.hpp"

#include "shell/app_host.hpp"

namespace quirel_app::editor::tasks {
namespace {

gui::Task<void> quit_request_loop(gui::App& app, ChannelReceiver<QuitRequest> requests) {
    for (;;) {
        auto next = requests.next();
        auto request = co_await next;
        if (!request || app.stopped()) co_return;
        shell::app_host(app)->request_quit(app);
    }
}

}  // namespace

void quit_request_task(gui::App& app, base::mpsc::Receiver<QuitRequest> requests) {
    app.spawn(quit_request_loop(app, ChannelReceiver(app, std::move(requests)))).detach();
}

}  // namespace quirel_app::editor::tasks

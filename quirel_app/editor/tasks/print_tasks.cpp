#include "quirel_app/editor/tasks/print_tasks.hpp"

#include "quirel_app/editor/tasks/channel_receive.hpp"

namespace quirel_app::editor::tasks {
namespace {

gui::Task<void> wait_for_print(std::filesystem::path copy, ChannelReceiver<PrintCompleted> completion) {
    auto next = completion.next();
    (void)co_await next;
    discard_print_copy(copy);
}

}  // namespace

void print_completion_task(gui::App& app, std::filesystem::path copy,
                           base::mpsc::Receiver<PrintCompleted> completion) {
    app.spawn(wait_for_print(std::move(copy), ChannelReceiver(app, std::move(completion)))).detach();
}

}  // namespace quirel_app::editor::tasks

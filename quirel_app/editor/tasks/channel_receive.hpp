#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "gui/task.hpp"

namespace quirel_app::editor::tasks {

namespace detail {
template <typename T>
struct ReceiveState {
    explicit ReceiveState(base::mpsc::Receiver<T> r) : receiver(std::move(r)) {}
    // The channel's senders may outlive the App: they must not wake a loop that is gone.
    ~ReceiveState() { receiver.set_waker({}); }

    base::mpsc::Receiver<T> receiver;
    gui::detail::Waiter waiter;
    std::optional<T> value;

    // A value or the channel's end; false while the channel is empty.
    bool take() {
        auto next = receiver.try_recv();
        if (next) {
            value = std::move(*next);
            return true;
        }
        return next.error() == base::RecvError::Disconnected;
    }
    // On the main thread, after a send or the last sender's end.
    void poll() {
        if (waiter.handle && take()) waiter.resume();
    }
};
}  // namespace detail

// The receiving end of a channel, awaited on the main thread: each `next()` gives the next message,
// or none once every sender is gone and the queue is drained (which `App::receive` does not report).
template <typename T>
class ChannelReceiver {
  public:
    ChannelReceiver(gui::App& app, base::mpsc::Receiver<T> receiver)
        : state_(std::make_shared<detail::ReceiveState<T>>(std::move(receiver))) {
        state_->receiver.set_waker([app = &app, weak = std::weak_ptr(state_)] {
            app->post([weak](gui::App&) {
                if (auto state = weak.lock()) state->poll();
            });
        });
    }

    class Next {
      public:
        explicit Next(std::shared_ptr<detail::ReceiveState<T>> state) : state_(std::move(state)) {}
        Next(Next&&) noexcept = default;
        ~Next() {
            if (state_) state_->waiter.handle = {};
        }
        bool await_ready() { return state_->take(); }
        void await_suspend(std::coroutine_handle<> caller) { state_->waiter.handle = caller; }
        std::optional<T> await_resume() { return std::exchange(state_->value, std::nullopt); }

      private:
        std::shared_ptr<detail::ReceiveState<T>> state_;
    };

    // Await it as a named value: g++ 12 may destroy a temporary awaiter twice.
    Next next() { return Next(state_); }

  private:
    std::shared_ptr<detail::ReceiveState<T>> state_;
};

}  // namespace quirel_app::editor::tasks

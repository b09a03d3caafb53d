#pragma once

#include <coroutine>
#include <memory>

#include "gui/app.hpp"
#include "gui/task.hpp"

namespace shell::ai {

// Lets a main-thread task sleep until something it waits for may have changed: `fire` (from any
// thread) resumes the waiting task from the main queue, never inside the caller; a fire while
// nobody waits makes the next wait return at once.
class WakeSignal {
    struct State {
        bool fired = false;
        gui::detail::Waiter waiter;
    };

  public:
    explicit WakeSignal(gui::App& app) : state_(std::make_shared<State>()), app_(&app) {}

    void fire() const {
        app_->post([weak = std::weak_ptr<State>(state_)](gui::App&) {
            auto state = weak.lock();
            if (!state) return;
            state->fired = true;
            state->waiter.resume();
        });
    }

    struct Wait {
        std::shared_ptr<State> state;
        ~Wait() { state->waiter.handle = {}; }
        bool await_ready() const noexcept { return state->fired; }
        void await_suspend(std::coroutine_handle<> caller) { state->waiter.handle = caller; }
        void await_resume() const noexcept { state->fired = false; }
    };
    Wait wait() const { return Wait{state_}; }

  private:
    std::shared_ptr<State> state_;
    gui::App* app_;
};

}  // namespace shell::ai

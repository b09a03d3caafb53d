#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include "base/fatal.hpp"

namespace gui {

template <typename T>
class Task;

namespace detail {

template <typename T>
struct TaskResult {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T take() {
        if (!value) base::fatal("a task's result is read before it finished or read twice");
        return std::move(*std::exchange(value, std::nullopt));
    }
};

template <>
struct TaskResult<void> {
    bool done = false;
    void return_void() { done = true; }
    void take() {}
};

template <typename T>
struct TaskPromise : TaskResult<T> {
    std::coroutine_handle<> continuation;
    bool detached = false;
    // Cleared when the frame goes, so a queued resume of a cancelled task does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    ~TaskPromise() { *alive = false; }
    bool is_alive() const { return *alive; }

    Task<T> get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> handle) noexcept {
            auto& promise = handle.promise();
            if (promise.continuation) return promise.continuation;
            if (promise.detached) handle.destroy();
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { base::fatal("a task let an exception escape"); }
};

}  // namespace detail

// A coroutine run on the main-thread executor. It starts when spawned or awaited; dropping a task
// that was not detached destroys its frame, which cancels it at its current suspension point.
template <typename T = void>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // Lets the task run to its end without an owner.
    void detach() {
        if (!handle_) return;
        if (handle_.done()) {
            handle_.destroy();
        } else {
            handle_.promise().detached = true;
        }
        handle_ = {};
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool is_done() const { return handle_ && handle_.done(); }
    // The result of a finished task, once.
    T take_result() {
        if (!is_done()) base::fatal("a task's result is read before it finished or read twice");
        return handle_.promise().take();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    T await_resume() { return handle_.promise().take(); }

    // For the executor: the frame to start and its liveness token.
    Handle handle() const { return handle_; }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

// The coroutine an awaiter suspended, resumed later from the main queue unless its frame is gone
// (the awaiter, which lives in the frame, clears it when destroyed).
struct Waiter {
    std::coroutine_handle<> handle;
    void resume() {
        if (auto h = std::exchange(handle, {})) h.resume();
    }
};
}  // namespace detail

}  // namespace gui

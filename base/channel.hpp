#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace base {

enum class SendError { Full, Disconnected };
enum class RecvError { Empty, Disconnected, Timeout };

namespace detail {

template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable readable;
    std::condition_variable writable;
    std::deque<T> queue;
    std::size_t capacity = 0;  // 0: unbounded
    std::size_t senders = 0;
    bool receiver_alive = true;
    // Run after each send and when the last sender goes, outside `mutex` but under its own lock,
    // so a receiver that closes waits for a waker still running and no waker runs after it.
    std::mutex waker_mutex;
    std::function<void()> waker;

    bool full() const { return capacity != 0 && queue.size() >= capacity; }
};

}  // namespace detail

namespace mpsc {

template <typename T>
class Receiver;

// Many senders, one receiver. Senders may live on any thread; copies of a sender share the channel.
template <typename T>
class Sender {
  public:
    Sender(const Sender& other) : state_(other.state_) { add_sender(); }
    Sender& operator=(const Sender& other) {
        if (this != &other) {
            release();
            state_ = other.state_;
            add_sender();
        }
        return *this;
    }
    Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
    Sender& operator=(Sender&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Sender() { release(); }

    // Waits for room on a bounded channel.
    std::expected<void, SendError> send(T value) { return push(std::move(value), true); }
    // Never waits: a bounded channel without room reports Full.
    std::expected<void, SendError> try_send(T value) { return push(std::move(value), false); }

    bool is_closed() const {
        std::lock_guard lock(state_->mutex);
        return !state_->receiver_alive;
    }

  private:
    template <typename U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel(std::size_t);

    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {
        add_sender();
    }

    void add_sender() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    void release() {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            --state_->senders;
        }
        state_->readable.notify_all();
        wake();
        state_.reset();
    }
    void wake() {
        std::lock_guard lock(state_->waker_mutex);
        if (state_->waker) state_->waker();
    }
    std::expected<void, SendError> push(T value, bool wait) {
        {
            std::unique_lock lock(state_->mutex);
            if (wait) state_->writable.wait(lock, [&] { return !state_->full() || !state_->receiver_alive; });
            if (!state_->receiver_alive) return std::unexpected(SendError::Disconnected);
            if (state_->full()) return std::unexpected(SendError::Full);
            state_->queue.push_back(std::move(value));
        }
        state_->readable.notify_one();
        wake();
        return {};
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class Receiver {
  public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { close(); }

    // Waits for a value; nothing once every sender is gone and the queue is drained.
    std::optional<T> recv() {
        std::unique_lock lock(state_->mutex);
        state_->readable.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return pop(lock);
    }

    std::expected<T, RecvError> try_recv() {
        std::unique_lock lock(state_->mutex);
        if (auto value = pop(lock)) return std::move(*value);
        return std::unexpected(state_->senders == 0 ? RecvError::Disconnected : RecvError::Empty);
    }

    std::expected<T, RecvError> recv_for(std::chrono::steady_clock::duration timeout) {
        std::unique_lock lock(state_->mutex);
        const bool ready = state_->readable.wait_for(
            lock, timeout, [&] { return !state_->queue.empty() || state_->senders == 0; });
        if (auto value = pop(lock)) return std::move(*value);
        return std::unexpected(ready ? RecvError::Disconnected : RecvError::Timeout);
    }

    // Called after every send and when the last sender goes, from the sender's thread: the UI loop
    // installs one that wakes it.
    void set_waker(std::function<void()> waker) {
        std::lock_guard lock(state_->waker_mutex);
        state_->waker = std::move(waker);
    }

    // Stops receiving for good: the values still queued are dropped and senders find the channel
    // closed; nothing may be received after it. Senders that outlive the receiver (a bridge thread
    // ending after the App) must not wake what the waker points into; the waker itself is let go
    // last, as it may own this receiver.
    void close() {
        if (!state_) return;
        std::function<void()> waker;
        {
            std::lock_guard lock(state_->waker_mutex);
            waker = std::exchange(state_->waker, nullptr);
        }
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->queue.clear();
        }
        state_->writable.notify_all();
        state_.reset();
    }

  private:
    template <typename U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel(std::size_t);

    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

    std::optional<T> pop(std::unique_lock<std::mutex>& lock) {
        if (state_->queue.empty()) return std::nullopt;
        T value = std::move(state_->queue.front());
        state_->queue.pop_front();
        lock.unlock();
        state_->writable.notify_one();
        return value;
    }
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::size_t capacity) {
    auto state = std::make_shared<detail::ChannelState<T>>();
    state->capacity = capacity;
    return {Sender<T>(state), Receiver<T>(state)};
}

template <typename T>
std::pair<Sender<T>, Receiver<T>> unbounded() {
    return make_channel<T>(0);
}

template <typename T>
std::pair<Sender<T>, Receiver<T>> bounded(std::size_t capacity) {
    return make_channel<T>(capacity == 0 ? 1 : capacity);
}

}  // namespace mpsc

namespace oneshot {

namespace detail {
template <typename T>
struct Slot {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<T> value;
    bool sender_alive = true;
    bool receiver_alive = true;
};
}  // namespace detail

// One value, once. Dropping the sender unsent wakes the receiver with Disconnected.
template <typename T>
class Sender {
  public:
    explicit Sender(std::shared_ptr<detail::Slot<T>> slot) : slot_(std::move(slot)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept {
        if (this != &other) {
            release();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ~Sender() { release(); }

    std::expected<void, SendError> send(T value) && {
        {
            std::lock_guard lock(slot_->mutex);
            if (!slot_->receiver_alive) return std::unexpected(SendError::Disconnected);
            slot_->value = std::move(value);
        }
        release();
        return {};
    }
    bool is_closed() const {
        std::lock_guard lock(slot_->mutex);
        return !slot_->receiver_alive;
    }

  private:
    void release() {
        if (!slot_) return;
        {
            std::lock_guard lock(slot_->mutex);
            slot_->sender_alive = false;
        }
        slot_->ready.notify_all();
        slot_.reset();
    }
    std::shared_ptr<detail::Slot<T>> slot_;
};

template <typename T>
class Receiver {
  public:
    explicit Receiver(std::shared_ptr<detail::Slot<T>> slot) : slot_(std::move(slot)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver() {
        if (!slot_) return;
        std::lock_guard lock(slot_->mutex);
        slot_->receiver_alive = false;
    }

    std::expected<T, RecvError> recv() {
        std::unique_lock lock(slot_->mutex);
        slot_->ready.wait(lock, [&] { return slot_->value || !slot_->sender_alive; });
        return take();
    }
    std::expected<T, RecvError> try_recv() {
        std::lock_guard lock(slot_->mutex);
        if (!slot_->value && slot_->sender_alive) return std::unexpected(RecvError::Empty);
        return take();
    }
    std::expected<T, RecvError> recv_for(std::chrono::steady_clock::duration timeout) {
        std::unique_lock lock(slot_->mutex);
        if (!slot_->ready.wait_for(lock, timeout, [&] { return slot_->value || !slot_->sender_alive; })) {
            return std::unexpected(RecvError::Timeout);
        }
        return take();
    }

  private:
    std::expected<T, RecvError> take() {
        if (!slot_->value) return std::unexpected(RecvError::Disconnected);
        T value = std::move(*slot_->value);
        slot_->value.reset();
        slot_->sender_alive = false;  // a oneshot gives its value once
        return value;
    }
    std::shared_ptr<detail::Slot<T>> slot_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> channel() {
    auto slot = std::make_shared<detail::Slot<T>>();
    return {Sender<T>(slot), Receiver<T>(slot)};
}

}  // namespace oneshot

}  // namespace base

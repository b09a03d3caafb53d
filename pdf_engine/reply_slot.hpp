#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "base/fatal.hpp"

namespace pdf_engine {

// A one-slot reply channel: the job sends at most one value; the caller waits for it or sees the
// channel closed when the job was dropped without sending.
template <typename T>
class ReplySlot {
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        std::optional<T> value;
        bool sender_gone = false;
        bool receiver_gone = false;
    };

  public:
    class Sender;
    class Receiver;
    static std::pair<Sender, Receiver> make() {
        auto state = std::make_shared<State>();
        return {Sender(state), Receiver(state)};
    }

    class Sender {
      public:
        Sender(Sender&& other) noexcept = default;
        Sender& operator=(Sender&&) = delete;
        Sender(const Sender&) = delete;
        ~Sender() {
            if (!state_) return;
            std::lock_guard guard(state_->lock);
            state_->sender_gone = true;
            state_->changed.notify_all();
        }
        void send(T value) {
            std::lock_guard guard(state_->lock);
            if (state_->value) base::fatal("assertion failed: slot.is_none()");
            if (state_->receiver_gone) return;  // nobody waits any more: dropped at once
            state_->value.emplace(std::move(value));
            state_->changed.notify_all();
        }

      private:
        friend class ReplySlot;
        explicit Sender(std::shared_ptr<typename ReplySlot::State> state) : state_(std::move(state)) {}
        std::shared_ptr<typename ReplySlot::State> state_;
    };

    class Receiver {
      public:
        Receiver(Receiver&&) noexcept = default;
        Receiver& operator=(Receiver&&) noexcept = default;
        Receiver(const Receiver&) = delete;
        ~Receiver() {
            if (!state_) return;
            std::lock_guard guard(state_->lock);
            state_->receiver_gone = true;
        }
        // The reply, or nothing when the channel closed without one.
        std::optional<T> wait() {
            std::unique_lock guard(state_->lock);
            state_->changed.wait(guard, [&] { return state_->value.has_value() || state_->sender_gone; });
            std::optional<T> out = std::move(state_->value);
            state_->value.reset();
            return out;
        }

      private:
        friend class ReplySlot;
        explicit Receiver(std::shared_ptr<typename ReplySlot::State> state) : state_(std::move(state)) {}
        std::shared_ptr<typename ReplySlot::State> state_;
    };
};

}  // namespace pdf_engine

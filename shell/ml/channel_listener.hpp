#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/channel.hpp"
#include "gui/app.hpp"

namespace shell::ml {

// Hears a channel on the main thread without holding it: `on_value` for each value until it answers
// false, `on_closed` once when every sender is gone first. Senders wake it from any thread while
// `lifetime`'s holder (the application's state) lives.
template <typename T>
void listen(gui::App& app, std::weak_ptr<const bool> lifetime, base::mpsc::Receiver<T> receiver,
            std::function<bool(gui::App&, T)> on_value, std::function<void(gui::App&)> on_closed) {
    struct Listener {
        std::optional<base::mpsc::Receiver<T>> receiver;
        std::function<bool(gui::App&, T)> on_value;
        std::function<void(gui::App&)> on_closed;

        void drain(gui::App& app) {
            while (receiver) {
                auto value = receiver->try_recv();
                if (value) {
                    if (!on_value(app, std::move(*value))) end();
                    continue;
                }
                if (value.error() == base::RecvError::Disconnected) {
                    auto closed = std::move(on_closed);
                    end();
                    if (closed) closed(app);
                }
                return;
            }
        }
        // Dropping the receiver lets the channel, and with it the waker that holds this, go.
        void end() { receiver.reset(); }
    };
    auto listener =
        std::make_shared<Listener>(Listener{std::move(receiver), std::move(on_value), std::move(on_closed)});
    // The waker lives in the channel and holds the listener; once the listener drops its receiver,
    // both go with the last sender.
    listener->receiver->set_waker([&app, lifetime, listener] {
        if (lifetime.expired()) return;
        app.post([weak = std::weak_ptr(listener)](gui::App& app) {
            if (auto held = weak.lock()) held->drain(app);
        });
    });
    app.post([listener](gui::App& app) { listener->drain(app); });
}

}  // namespace shell::ml

#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "gui/app.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/continuation.hpp"

namespace quirel_app::editor::tasks {

// What a caller wants run once its task succeeded, on the target in its window. It runs at most once;
// every other outcome drops it unrun, which is what destroying it does.
template <typename Target>
class BasicFollowUp {
  public:
    using Signature = void(Target&, gui::Window&, gui::Context<Target>&);

    BasicFollowUp() = default;
    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, BasicFollowUp> &&
             std::invocable<F&, Target&, gui::Window&, gui::Context<Target>&>) BasicFollowUp(F f)
        : run_(std::move(f)) {}
    BasicFollowUp(BasicFollowUp&&) noexcept = default;
    BasicFollowUp& operator=(BasicFollowUp&&) noexcept = default;
    BasicFollowUp(const BasicFollowUp&) = delete;
    BasicFollowUp& operator=(const BasicFollowUp&) = delete;

    explicit operator bool() const { return static_cast<bool>(run_); }

    // Runs it and empties it, so a second call does nothing.
    void operator()(Target& target, gui::Window& window, gui::Context<Target>& cx) {
        if (auto run = std::exchange(run_, nullptr)) run(target, window, cx);
    }

  private:
    std::move_only_function<Signature> run_;
};

using FollowUp = BasicFollowUp<Editor>;

}  // namespace quirel_app::editor::tasks

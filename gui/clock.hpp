#pragma once

#include <chrono>
#include <memory>

namespace gui {

using Duration = std::chrono::nanoseconds;
using Instant = std::chrono::time_point<std::chrono::steady_clock, Duration>;

// Where timers and animations read the time; tests pass a FakeClock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // A fake clock never makes the loop wait for real time.
    virtual bool is_fake() const { return false; }
};

class SystemClock final : public Clock {
  public:
    Instant now() const override { return std::chrono::steady_clock::now(); }
};

class FakeClock final : public Clock {
  public:
    Instant now() const override { return now_; }
    bool is_fake() const override { return true; }
    void advance(Duration by) { now_ += by; }

  private:
    Instant now_{Duration{1'000'000'000}};
};

}  // namespace gui

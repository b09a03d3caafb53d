#pragma once

// Where a thread's time goes, part by part, and a few counts of what it did, for the benchmarks that ask:
// off (one thread-local read and a branch a part) unless a benchmark hands the thread a PartTimes to fill.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace base {

enum class TimedPart : std::uint8_t {
    input,             // the platform's events handled, outside the parts below
    tasks,             // the app's rounds of work: tasks, timers, observers, outside the parts below
    edit,              // a text edit and its commit
    step_layout,       // a step's layout, of the edit or a view
    page_scene,        // a page's scene drawn
    install_snapshot,  // a canvas snapshot made and installed
    frame,             // a window frame, outside the frame's parts below
    frame_layout,      // the frame's elements asked for their layout and laid out
    prepaint,
    paint,
    damage,  // what changed found and rasterised
    present,
    slice,    // a layout slice in the background, everything it does
    waiting,  // the loop waiting for events
    count,
};

inline constexpr std::array<std::string_view, std::size_t(TimedPart::count)> timed_part_names{
    "input",    "tasks", "edit",   "step_layout", "page_scene", "install_snapshot", "frame", "frame_layout",
    "prepaint", "paint", "damage", "present",     "slice",      "waiting"};

// What a thread did, counted beside its times.
enum class Counted : std::uint8_t {
    tiles_repaired,   // canvas tiles drawn again in the frame
    pixels_repaired,  // their pixels the edit changed
    pixels_damaged,   // window pixels rasterised again
    pages_drawn,      // page scenes drawn
    count,
};

inline constexpr std::array<std::string_view, std::size_t(Counted::count)> counted_names{
    "tiles_repaired", "pixels_repaired", "pixels_damaged", "pages_drawn"};

class PartTimer;

// Nanoseconds by part; a part's time excludes the parts timed inside it, but everything inside a slice
// counts as the slice's.
struct PartTimes {
    std::array<std::int64_t, std::size_t(TimedPart::count)> nanoseconds{};
    std::array<std::int64_t, std::size_t(Counted::count)> counts{};
    PartTimer* open = nullptr;

    std::int64_t operator[](TimedPart part) const { return nanoseconds[std::size_t(part)]; }
};

// The calling thread's times, none unless a benchmark set them.
inline PartTimes*& thread_part_times() {
    static thread_local PartTimes* times = nullptr;
    return times;
}

inline void count_part(Counted what, std::int64_t n = 1) {
    if (PartTimes* times = thread_part_times()) times->counts[std::size_t(what)] += n;
}

class PartTimer {
  public:
    explicit PartTimer(TimedPart part) : times_(thread_part_times()) {
        if (!times_) return;
        parent_ = times_->open;
        part_ = parent_ && parent_->part_ == TimedPart::slice ? TimedPart::slice : part;
        times_->open = this;
        start_ = std::chrono::steady_clock::now();
    }
    ~PartTimer() {
        if (!times_) return;
        const std::int64_t spent =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                .count();
        times_->nanoseconds[std::size_t(part_)] += spent - nested_;
        if (parent_) parent_->nested_ += spent;
        times_->open = parent_;
    }
    PartTimer(const PartTimer&) = delete;
    PartTimer& operator=(const PartTimer&) = delete;

  private:
    PartTimes* times_;
    PartTimer* parent_ = nullptr;
    TimedPart part_ = TimedPart::input;
    std::chrono::steady_clock::time_point start_;
    std::int64_t nested_ = 0;
};

}  // namespace base

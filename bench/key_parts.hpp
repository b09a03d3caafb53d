#pragma once

// Where each key's time went on the window thread, from the parts the program times when asked
// (base/part_times.hpp): from the press until the loop saw its frame on the screen, and in the gap after it
// until the next press. What no part holds is "other".
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "base/part_times.hpp"

namespace bench {

inline constexpr std::size_t kParts = std::size_t(base::TimedPart::count);

// Milliseconds by part, then "other", and the thread's page faults.
struct PartSpan {
    std::array<double, kParts + 1> ms{};
    double faults = 0;
};

class KeyParts {
  public:
    KeyParts() { base::thread_part_times() = &times_; }
    ~KeyParts() { base::thread_part_times() = nullptr; }
    KeyParts(const KeyParts&) = delete;
    KeyParts& operator=(const KeyParts&) = delete;

    void clear() {
        keys_.clear();
        gaps_.clear();
        latencies_.clear();
    }

    // Marks a key's press; its latency once its frame showed and the wall time until the loop saw it, then
    // the gap ends at the next press.
    void pressed() {
        if (!keys_.empty()) gaps_.push_back(since(mark_, mark_faults_));
        take_mark();
    }
    void shown(double latency, double wall) {
        PartSpan span = since(mark_, mark_faults_);
        double timed = 0;
        for (std::size_t p = 0; p < kParts; ++p) timed += span.ms[p];
        span.ms[kParts] = std::max(0.0, wall - timed);
        keys_.push_back(span);
        latencies_.push_back(latency);
        take_mark();
    }

    // The mean of the keys in the middle tenth by latency, of the slowest twentieth, and of the gaps.
    PartSpan median_keys() const { return mean_of(ranked(0.45, 0.55)); }
    PartSpan slowest_keys() const { return mean_of(ranked(0.95, 1.0)); }
    PartSpan gaps() const { return mean_of(all(gaps_)); }

    static std::string name(std::size_t part) {
        return part < kParts ? std::string(base::timed_part_names[part]) : std::string("other");
    }

    // The three rows side by side, one part a line.
    void print(const std::string& title) const {
        const PartSpan median = median_keys(), slowest = slowest_keys(), gap = gaps();
        std::printf("%s: ms a key (median tenth / slowest twentieth / the gap after a key)\n", title.c_str());
        for (std::size_t p = 0; p <= kParts; ++p)
            std::printf("  %-17s %7.3f %7.3f %7.3f\n", name(p).c_str(), median.ms[p], slowest.ms[p],
                        gap.ms[p]);
        std::printf("  %-17s %7.1f %7.1f %7.1f\n", "page faults", median.faults, slowest.faults, gap.faults);
        std::fflush(stdout);
    }

  private:
    static double thread_faults() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return double(usage.ru_minflt + usage.ru_majflt);
    }
    void take_mark() {
        mark_ = times_.nanoseconds;
        mark_faults_ = thread_faults();
    }
    PartSpan since(const std::array<std::int64_t, kParts>& mark, double faults) const {
        PartSpan span;
        for (std::size_t p = 0; p < kParts; ++p) span.ms[p] = double(times_.nanoseconds[p] - mark[p]) / 1e6;
        span.faults = thread_faults() - faults;
        return span;
    }
    std::vector<const PartSpan*> ranked(double from, double to) const {
        std::vector<std::size_t> order(keys_.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::sort(order, {}, [&](std::size_t k) { return latencies_[k]; });
        const auto first = std::size_t(from * double(order.size()));
        const auto last = std::max(first + 1, std::size_t(to * double(order.size())));
        std::vector<const PartSpan*> out;
        for (std::size_t i = first; i < std::min(last, order.size()); ++i) out.push_back(&keys_[order[i]]);
        return out;
    }
    static std::vector<const PartSpan*> all(const std::vector<PartSpan>& spans) {
        std::vector<const PartSpan*> out;
        for (const PartSpan& s : spans) out.push_back(&s);
        return out;
    }
    static PartSpan mean_of(const std::vector<const PartSpan*>& spans) {
        PartSpan mean;
        if (spans.empty()) return mean;
        for (const PartSpan* s : spans) {
            for (std::size_t p = 0; p <= kParts; ++p) mean.ms[p] += s->ms[p];
            mean.faults += s->faults;
        }
        for (double& ms : mean.ms) ms /= double(spans.size());
        mean.faults /= double(spans.size());
        return mean;
    }

    base::PartTimes times_;
    std::array<std::int64_t, kParts> mark_{};
    double mark_faults_ = 0;
    std::vector<PartSpan> keys_;
    std::vector<PartSpan> gaps_;
    std::vector<double> latencies_;
};

}  // namespace bench

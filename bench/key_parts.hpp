#pragma once

// Where each key's time went on the window thread, from the parts the program times when asked
// (base/part_times.hpp): from the press until the loop saw its frame on the screen, and in the gap after it
// until the next press. What no part holds is "other". The slowest keys are also shown one by one, with
// what the window thread counted doing for each.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "base/part_times.hpp"

namespace bench {

inline constexpr std::size_t kParts = std::size_t(base::TimedPart::count);
inline constexpr std::size_t kCounted = std::size_t(base::Counted::count);

// Milliseconds by part, then "other", the thread's page faults and its counts.
struct PartSpan {
    std::array<double, kParts + 1> ms{};
    double faults = 0;
    std::array<double, kCounted> counts{};
};

// One key as it went: what it was, its place in the run, its latency and frames, and its span.
struct KeySpan {
    std::string what;
    std::size_t index = 0;
    double latency = 0;
    double frames = 0;
    PartSpan span;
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
        details_.clear();
    }

    // Marks a key's press; its latency once its frame showed and the wall time until the loop saw it, then
    // the gap ends at the next press.
    void pressed() {
        if (!keys_.empty()) gaps_.push_back(since(mark_, mark_faults_));
        take_mark();
    }
    // `what` names the key, `frames` the frames drawn for it.
    void shown(double latency, double wall, std::string what = {}, double frames = 0) {
        PartSpan span = since(mark_, mark_faults_);
        double timed = 0;
        for (std::size_t p = 0; p < kParts; ++p) timed += span.ms[p];
        span.ms[kParts] = std::max(0.0, wall - timed);
        details_.push_back({std::move(what), keys_.size(), latency, frames, span});
        keys_.push_back(span);
        latencies_.push_back(latency);
        take_mark();
    }

    // The slowest `share` of the keys by latency, slowest first; at least one when any was shown.
    std::vector<KeySpan> slowest(double share) const {
        std::vector<KeySpan> out = details_;
        std::ranges::stable_sort(out, std::greater{}, &KeySpan::latency);
        out.resize(std::min(out.size(), std::max<std::size_t>(1, std::size_t(share * double(out.size())))));
        return out;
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

    // The slowest 2 % of the keys side by side, slowest first: one part or count a line.
    void print_slowest(const std::string& title) const {
        const std::vector<KeySpan> keys = slowest(0.02);
        if (keys.empty()) return;
        std::printf("%s: the slowest keys one by one, ms\n", title.c_str());
        const auto row = [&](const char* name, auto&& cell) {
            std::printf("  %-17s", name);
            for (const KeySpan& key : keys) cell(key);
            std::printf("\n");
        };
        row("key", [](const KeySpan& k) { std::printf(" %7s", k.what.c_str()); });
        row("index", [](const KeySpan& k) { std::printf(" %7zu", k.index); });
        row("latency", [](const KeySpan& k) { std::printf(" %7.2f", k.latency); });
        row("frames", [](const KeySpan& k) { std::printf(" %7.0f", k.frames); });
        for (std::size_t p = 0; p <= kParts; ++p)
            row(name(p).c_str(), [&](const KeySpan& k) { std::printf(" %7.3f", k.span.ms[p]); });
        row("page faults", [](const KeySpan& k) { std::printf(" %7.0f", k.span.faults); });
        for (std::size_t c = 0; c < kCounted; ++c)
            row(std::string(base::counted_names[c]).c_str(),
                [&](const KeySpan& k) { std::printf(" %7.0f", k.span.counts[c]); });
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
        mark_counts_ = times_.counts;
        mark_faults_ = thread_faults();
    }
    PartSpan since(const std::array<std::int64_t, kParts>& mark, double faults) const {
        PartSpan span;
        for (std::size_t p = 0; p < kParts; ++p) span.ms[p] = double(times_.nanoseconds[p] - mark[p]) / 1e6;
        span.faults = thread_faults() - faults;
        for (std::size_t c = 0; c < kCounted; ++c)
            span.counts[c] = double(times_.counts[c] - mark_counts_[c]);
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
            for (std::size_t c = 0; c < kCounted; ++c) mean.counts[c] += s->counts[c];
        }
        for (double& ms : mean.ms) ms /= double(spans.size());
        mean.faults /= double(spans.size());
        for (double& n : mean.counts) n /= double(spans.size());
        return mean;
    }

    base::PartTimes times_;
    std::array<std::int64_t, kParts> mark_{};
    std::array<std::int64_t, kCounted> mark_counts_{};
    double mark_faults_ = 0;
    std::vector<PartSpan> keys_;
    std::vector<PartSpan> gaps_;
    std::vector<double> latencies_;
    std::vector<KeySpan> details_;
};

}  // namespace bench

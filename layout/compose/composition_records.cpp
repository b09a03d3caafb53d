#include "layout/compose/composition_records.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace layout::compose {

void StoryLines::append(const std::shared_ptr<const Run>& run, std::size_t size) {
    if (!run || size == 0) return;
    size_ += size;
    place_run(run);
    last_run_growable_ = false;
    note_steps();
}

void StoryLines::place_run(const std::shared_ptr<const Run>& run) {
    // Held as non-const only so that a run this list alone holds can be detached in place; shared runs
    // are copied before any write. The run is shared only where the slot holds another.
    const std::size_t r = run_ends_.size();
    if (runs_added_ != 0 && r < runs_.size() && runs_[r] != run) {
        const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(r);
        const auto first = firsts_.begin() + static_cast<std::ptrdiff_t>(r);
        if (runs_added_ > 0) {
            runs_.insert(at, static_cast<std::size_t>(runs_added_), {});
            firsts_.insert(first, static_cast<std::size_t>(runs_added_), nullptr);
        } else {
            const std::ptrdiff_t removed =
                std::min<std::ptrdiff_t>(-runs_added_, static_cast<std::ptrdiff_t>(runs_.size() - r));
            runs_.erase(at, at + removed);
            firsts_.erase(first, first + removed);
        }
        runs_added_ = 0;
    }
    if (r == runs_.size()) {
        runs_.push_back(std::const_pointer_cast<Run>(run));
        firsts_.push_back(run->data());
    } else if (runs_[r] != run) {
        runs_.make_mut(r) = std::const_pointer_cast<Run>(run);
        firsts_[r] = run->data();
    }
    run_ends_.push_back(size_);
}

void StoryLines::push_back(StoryLine line) {
    // The slot is detached first: a chunk shared with another list leaves the run held twice.
    if (!last_run_growable_ || run_ends_.empty() || runs_.make_mut(run_ends_.size() - 1).use_count() != 1) {
        place_run(std::make_shared<Run>());
        last_run_growable_ = true;
    }
    Run& run = *runs_.make_mut(run_ends_.size() - 1);
    run.push_back(std::move(line));
    firsts_.back() = run.data();
    run_ends_.back() = ++size_;
    note_steps();
}

void StoryLines::note_steps() {
    const auto last = static_cast<std::uint32_t>(run_ends_.size() - 1);
    while (by_step_.size() * kStep < size_) by_step_.push_back(last);
}

void StoryLines::clear() {
    runs_.clear();
    firsts_.clear();
    run_ends_.clear();
    by_step_.clear();
    size_ = 0;
    last_run_growable_ = false;
    runs_added_ = 0;
}

void StoryLines::reuse_runs(const StoryLines& last, std::ptrdiff_t runs_added) {
    clear();
    runs_ = last.runs_;
    firsts_ = last.firsts_;
    runs_added_ = runs_added;
    run_ends_.reserve(last.run_ends_.size());
    by_step_.reserve(last.by_step_.size());
}

void StoryLines::drop_leftover_runs() {
    runs_.resize(run_ends_.size());
    firsts_.resize(run_ends_.size());
    runs_added_ = 0;
}

void StoryLines::replace_runs(std::size_t first, std::size_t removed,
                              std::span<const std::shared_ptr<const Run>> added) {
    const std::size_t from_line = run_begin(first);
    const std::size_t removed_lines = removed == 0 ? 0 : run_ends_[first + removed - 1] - from_line;
    const std::size_t kept = std::min(removed, added.size());
    const auto at = static_cast<std::ptrdiff_t>(first + kept);
    if (added.size() > removed) {
        const std::size_t more = added.size() - removed;
        runs_.insert(runs_.begin() + at, more, {});
        firsts_.insert(firsts_.begin() + at, more, nullptr);
        run_ends_.insert(run_ends_.begin() + at, more, 0);
    } else {
        const auto end = static_cast<std::ptrdiff_t>(first + removed);
        runs_.erase(runs_.begin() + at, runs_.begin() + end);
        firsts_.erase(firsts_.begin() + at, firsts_.begin() + end);
        run_ends_.erase(run_ends_.begin() + at, run_ends_.begin() + end);
    }
    std::size_t line = from_line;
    for (std::size_t k = 0; k < added.size(); ++k) {
        const std::size_t r = first + k;
        if (runs_[r] != added[k]) runs_.make_mut(r) = std::const_pointer_cast<Run>(added[k]);
        firsts_[r] = added[k]->data();
        line += added[k]->size();
        run_ends_[r] = line;
    }
    const std::ptrdiff_t moved =
        static_cast<std::ptrdiff_t>(line - from_line) - static_cast<std::ptrdiff_t>(removed_lines);
    for (std::size_t r = first + added.size(); r < run_ends_.size(); ++r)
        run_ends_[r] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run_ends_[r]) + moved);
    size_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(size_) + moved);
    // The step lines from the first replaced run on are looked up again.
    by_step_.resize((from_line + kStep - 1) / kStep);
    std::size_t r = first;
    while (by_step_.size() * kStep < size_) {
        while (run_ends_[r] <= by_step_.size() * kStep) ++r;
        by_step_.push_back(static_cast<std::uint32_t>(r));
    }
    last_run_growable_ = false;
}

StoryLine& StoryLines::mutable_at(std::size_t i) {
    const std::size_t r = run_of(i);
    std::shared_ptr<Run>& run = runs_.make_mut(r);
    if (run.use_count() != 1) {
        run = std::make_shared<Run>(std::as_const(*run));
        firsts_[r] = run->data();
    }
    return (*run)[i - run_begin(r)];
}

namespace {

using Runs = base::CowVector<std::shared_ptr<StoryLines::Run>>;

// The runs of a chunk both lists hold as the very same object, at [r, r + n) in `a` and from `other_r` in
// `b` (`forward`), or ending at r and `other_r`, the lines before each run alike: n, or 0.
std::size_t whole_chunk_at(const Runs& a, const std::vector<std::size_t>& a_ends, std::size_t r,
                           const Runs& b, const std::vector<std::size_t>& b_ends, std::size_t other_r,
                           bool forward) {
    if (forward ? r >= a.size() || other_r >= b.size() : r == 0 || other_r == 0) return 0;
    const std::size_t c = a.chunk_of(forward ? r : r - 1);
    const std::size_t other_c = b.chunk_of(forward ? other_r : other_r - 1);
    const auto mine = a.chunk(c);
    const auto theirs = b.chunk(other_c);
    if (mine.data() != theirs.data() || mine.size() != theirs.size()) return 0;
    const std::size_t n = mine.size();
    if (forward) {
        const bool whole = a.chunk_begin(c) == r && b.chunk_begin(other_c) == other_r &&
                           r + n <= a_ends.size() && other_r + n <= b_ends.size();
        return whole && a_ends[r + n - 1] == b_ends[other_r + n - 1] ? n : 0;
    }
    const bool whole = a.chunk_begin(c) + n == r && b.chunk_begin(other_c) + n == other_r &&
                       r <= a_ends.size() && other_r <= b_ends.size();
    return whole && a_ends[r - 1] == b_ends[other_r - 1] ? n : 0;
}

}  // namespace

std::size_t StoryLines::common_front(const StoryLines& other) const {
    const std::size_t runs = std::min(run_ends_.size(), other.run_ends_.size());
    std::size_t r = 0;
    while (r < runs) {
        if (const std::size_t whole =
                whole_chunk_at(runs_, run_ends_, r, other.runs_, other.run_ends_, r, true)) {
            r += whole;
            continue;
        }
        if (runs_[r] != other.runs_[r] || run_ends_[r] != other.run_ends_[r]) break;
        ++r;
    }
    const std::size_t n = std::min(size(), other.size());
    std::size_t i = run_begin(r);
    if (i >= n) return n;
    for (auto a = begin() + static_cast<std::ptrdiff_t>(i),
              b = other.begin() + static_cast<std::ptrdiff_t>(i);
         i < n && &*a == &*b; ++a, ++b)
        ++i;
    return i;
}

std::size_t StoryLines::common_back(const StoryLines& other) const {
    if (size() != other.size()) return 0;
    std::size_t a = run_ends_.size();
    std::size_t b = other.run_ends_.size();
    while (a > 0 && b > 0) {
        if (const std::size_t whole =
                whole_chunk_at(runs_, run_ends_, a, other.runs_, other.run_ends_, b, false)) {
            a -= whole;
            b -= whole;
            continue;
        }
        if (runs_[a - 1] != other.runs_[b - 1] || run_ends_[a - 1] != other.run_ends_[b - 1]) break;
        --a;
        --b;
    }
    // Lines [i, size()) are common; a run both share ends at the same line, so it starts there in both.
    std::size_t i = a == run_ends_.size() ? size() : run_begin(a);
    auto at = begin() + static_cast<std::ptrdiff_t>(i);
    auto other_at = other.begin() + static_cast<std::ptrdiff_t>(i);
    while (i > 0 && &*--at == &*--other_at) --i;
    return size() - i;
}

CompositionDate civil_date(std::int64_t seconds_since_epoch) {
    const std::chrono::sys_seconds moment{
        std::chrono::seconds(std::max<std::int64_t>(seconds_since_epoch, 0))};
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(moment)};
    return CompositionDate{static_cast<std::int32_t>(int(ymd.year())),
                           static_cast<std::uint8_t>(unsigned(ymd.month())),
                           static_cast<std::uint8_t>(unsigned(ymd.day()))};
}

CompositionDate today_utc() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return civil_date(std::chrono::floor<std::chrono::seconds>(now).count());
}

std::vector<TableRuleSegment> table_rule_segments(const TableLayout& table) {
    std::vector<TableRuleSegment> segments;
    segments.reserve(table.fragments.size());
    for (const TableFragment& f : table.fragments) segments.push_back({f.frame, f.x0, f.y0, f.x1, f.y1});
    return segments;
}

std::uint64_t grouping_key(const StoryLine& line) {
    return (line.chain_frame << 32) ^ line.line.column;
}

}  // namespace layout::compose

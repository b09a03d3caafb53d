#include "layout/compose/composition_records.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace layout::compose {

void StoryLines::append(std::shared_ptr<const Run> run) {
    if (!run || run->empty()) return;
    // Held as non-const only so that a run this list alone holds can be detached in place; shared runs
    // are copied before any write.
    runs_.push_back(std::const_pointer_cast<Run>(std::move(run)));
    last_run_growable_ = false;
    const std::size_t first = index_.size();
    run_ends_.push_back(first + runs_.back()->size());
    index_run(runs_.size() - 1, first);
}

void StoryLines::push_back(StoryLine line) {
    if (!last_run_growable_ || runs_.empty() || runs_.back().use_count() != 1) {
        runs_.push_back(std::make_shared<Run>());
        run_ends_.push_back(index_.size());
        last_run_growable_ = true;
    }
    Run& run = *runs_.back();
    const StoryLine* before = run.data();
    run.push_back(std::move(line));
    const std::size_t first = run_ends_.back() - (run.size() - 1);
    ++run_ends_.back();
    if (run.data() != before) {
        index_.resize(first);
        index_run(runs_.size() - 1, first);
    } else {
        index_.push_back(&run.back());
    }
}

void StoryLines::clear() {
    runs_.clear();
    run_ends_.clear();
    index_.clear();
    last_run_growable_ = false;
}

StoryLine& StoryLines::mutable_at(std::size_t i) {
    const std::size_t r =
        static_cast<std::size_t>(std::upper_bound(run_ends_.begin(), run_ends_.end(), i) - run_ends_.begin());
    const std::size_t first = r == 0 ? 0 : run_ends_[r - 1];
    if (runs_[r].use_count() != 1) {
        runs_[r] = std::make_shared<Run>(std::as_const(*runs_[r]));
        index_run(r, first);
    }
    return (*runs_[r])[i - first];
}

std::size_t StoryLines::common_front(const StoryLines& other) const {
    const std::size_t runs = std::min(runs_.size(), other.runs_.size());
    std::size_t r = 0;
    while (r < runs && runs_[r] == other.runs_[r] && run_ends_[r] == other.run_ends_[r]) ++r;
    std::size_t i = r == 0 ? 0 : run_ends_[r - 1];
    const std::size_t n = std::min(size(), other.size());
    while (i < n && index_[i] == other.index_[i]) ++i;
    return i;
}

std::size_t StoryLines::common_back(const StoryLines& other) const {
    if (size() != other.size()) return 0;
    std::size_t a = runs_.size();
    std::size_t b = other.runs_.size();
    while (a > 0 && b > 0 && runs_[a - 1] == other.runs_[b - 1] &&
           run_ends_[a - 1] == other.run_ends_[b - 1]) {
        --a;
        --b;
    }
    // Lines [i, size()) are common; a run both share ends at the same line, so it starts there in both.
    std::size_t i = a == runs_.size() ? size() : (a == 0 ? 0 : run_ends_[a - 1]);
    while (i > 0 && index_[i - 1] == other.index_[i - 1]) --i;
    return size() - i;
}

void StoryLines::index_run(std::size_t run, std::size_t first) {
    const Run& lines = *runs_[run];
    if (index_.size() < first + lines.size()) index_.resize(first + lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) index_[first + k] = &lines[k];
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

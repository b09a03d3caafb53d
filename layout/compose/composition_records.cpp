#include "layout/compose/composition_records.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace layout::compose {

void StoryLines::append(const std::shared_ptr<const Run>& run, std::size_t size) {
    if (!run || size == 0) return;
    place_run(run, size);
    last_run_growable_ = false;
}

StoryLines::Found StoryLines::find(std::size_t i) const {
    const std::size_t c = static_cast<std::size_t>(
        std::upper_bound(chunk_ends_.begin(), chunk_ends_.end(), i) - chunk_ends_.begin());
    const std::size_t first_run = runs_.chunk_begin(c);
    const std::span<const RunSlot> slots =
        runs_.chunk(c).first(std::min(runs_.chunk(c).size(), placed_ - first_run));
    const std::size_t within = i - lines_before_chunk(c);
    const auto at = std::upper_bound(slots.begin(), slots.end(), within,
                                     [](std::size_t line, const RunSlot& slot) { return line < slot.end; });
    const auto k = static_cast<std::size_t>(at - slots.begin());
    return {first_run + k, lines_before_chunk(c) + (k == 0 ? 0 : slots[k - 1].end), &*at};
}

std::size_t StoryLines::lines_before_run(std::size_t r) const {
    if (r == 0) return 0;
    if (r >= placed_) return size_;
    const std::size_t c = runs_.chunk_of(r);
    return lines_before_chunk(c) + (runs_.chunk_begin(c) == r ? 0 : runs_[r - 1].end);
}

void StoryLines::place_run(const std::shared_ptr<const Run>& run, std::size_t lines) {
    // Held as non-const only so that a run this list alone holds can be detached in place; shared runs
    // are copied before any write. The slot is written only where it holds another.
    const std::size_t r = placed_;
    if (runs_added_ != 0 && r < runs_.size() && runs_[r].run != run) {
        const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(r);
        std::size_t inserted = 0;
        if (runs_added_ > 0) {
            inserted = static_cast<std::size_t>(runs_added_);
            runs_.insert(at, inserted, RunSlot{});
        } else {
            const std::ptrdiff_t removed =
                std::min<std::ptrdiff_t>(-runs_added_, static_cast<std::ptrdiff_t>(runs_.size() - r));
            runs_.erase(at, at + removed);
        }
        runs_added_ = 0;
        reindex(r == 0 ? 0 : r - 1, r + inserted);
    }
    RunSlot slot{std::const_pointer_cast<Run>(run), run->data(), static_cast<std::uint32_t>(lines), 0};
    if (r == runs_.size()) runs_.push_back(slot);
    const std::size_t chunk = runs_.chunk_of(r);
    const std::size_t before_in_chunk = runs_.chunk_begin(chunk) == r ? 0 : runs_[r - 1].end;
    slot.end = static_cast<std::uint32_t>(before_in_chunk + lines);
    if (const RunSlot& held = runs_[r];
        held.run != slot.run || held.first != slot.first || held.lines != slot.lines || held.end != slot.end)
        runs_.make_mut(r) = std::move(slot);
    ++placed_;
    size_ += lines;
    if (chunk == chunk_ends_.size())
        chunk_ends_.push_back(size_);
    else
        chunk_ends_[chunk] = size_;
}

void StoryLines::reindex(std::size_t from, std::size_t to, const Before* before) {
    const std::size_t chunks = placed_chunks();
    if (chunks == 0) {
        chunk_ends_.clear();
        return;
    }
    // A change rebuilds the chunk it falls in with at most the next two, cut again into pieces no smaller
    // than a chunk: the chunk before (whose piece may now end earlier) and a few after are enough.
    constexpr std::size_t kAround = 8;
    std::size_t first = runs_.chunk_of(std::min(from, placed_ - 1));
    first = first == 0 ? 0 : first - 1;
    const std::size_t last = std::min(chunks, runs_.chunk_of(std::min(to, placed_ - 1)) + kAround);
    for (std::size_t c = first; c < last; ++c) {
        const std::size_t begin = runs_.chunk_begin(c);
        const std::size_t count = std::min(runs_.chunk(c).size(), placed_ - begin);
        std::uint32_t end = 0;
        for (std::size_t k = 0; k < count; ++k) {
            end += runs_.chunk(c)[k].lines;
            if (runs_.chunk(c)[k].end != end) runs_.make_mut(begin + k).end = end;
        }
    }
    chunk_ends_.resize(chunks);
    std::size_t c = first;
    for (; c < chunks && !(before && c >= last && c + before->chunks >= chunks); ++c) {
        const std::size_t begin = runs_.chunk_begin(c);
        const std::size_t count = std::min(runs_.chunk(c).size(), placed_ - begin);
        chunk_ends_[c] = lines_before_chunk(c) + runs_.chunk(c)[count - 1].end;
    }
    // Reading each later chunk's last run would touch every chunk of a long story.
    for (; c < chunks; ++c)
        chunk_ends_[c] = before->chunk_ends[c + before->chunks - chunks] + size_ - before->lines;
}

void StoryLines::push_back(StoryLine line) {
    // The slot is detached first: a chunk shared with another list leaves the run held twice.
    if (!last_run_growable_ || placed_ == 0 || runs_.make_mut(placed_ - 1).run.use_count() != 1) {
        auto run = std::make_shared<Run>();
        run->push_back(std::move(line));
        place_run(run, 1);
        last_run_growable_ = true;
        return;
    }
    RunSlot& slot = runs_.make_mut(placed_ - 1);
    slot.run->push_back(std::move(line));
    slot.first = slot.run->data();
    ++slot.lines;
    ++slot.end;
    chunk_ends_.back() = ++size_;
}

void StoryLines::clear() {
    runs_.clear();
    chunk_ends_.clear();
    placed_ = 0;
    size_ = 0;
    last_run_growable_ = false;
    runs_added_ = 0;
}

void StoryLines::reuse_runs(const StoryLines& last, std::ptrdiff_t runs_added) {
    clear();
    runs_ = last.runs_;
    runs_added_ = runs_added;
    chunk_ends_.reserve(last.chunk_ends_.size());
}

void StoryLines::drop_leftover_runs() {
    runs_.resize(placed_);
    runs_added_ = 0;
}

void StoryLines::replace_runs(std::size_t first, std::size_t removed,
                              std::span<const std::shared_ptr<const Run>> added) {
    const std::size_t removed_lines =
        removed == 0 ? 0 : run_end(first + removed - 1) - lines_before_run(first);
    // Every run placed, each chunk holding some has its total.
    const bool whole = placed_ == runs_.size() && chunk_ends_.size() == runs_.chunk_count();
    const Before before{chunk_ends_, chunk_ends_.size(), size_};
    const std::size_t kept = std::min(removed, added.size());
    for (std::size_t k = 0; k < kept; ++k) {
        const auto& run = added[k];
        RunSlot& slot = runs_.make_mut(first + k);
        if (slot.run != run) slot.run = std::const_pointer_cast<Run>(run);
        slot.first = run->data();
        slot.lines = static_cast<std::uint32_t>(run->size());
    }
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(first + kept);
    if (added.size() > removed) {
        std::vector<RunSlot> more;
        more.reserve(added.size() - removed);
        for (std::size_t k = kept; k < added.size(); ++k)
            more.push_back({std::const_pointer_cast<Run>(added[k]), added[k]->data(),
                            static_cast<std::uint32_t>(added[k]->size()), 0});
        runs_.insert(at, more.begin(), more.end());
    } else {
        runs_.erase(at, at + static_cast<std::ptrdiff_t>(removed - kept));
    }
    std::size_t added_lines = 0;
    for (const auto& run : added) added_lines += run->size();
    placed_ = runs_.size();
    size_ = size_ + added_lines - removed_lines;
    reindex(first == 0 ? 0 : first - 1, first + added.size(), whole ? &before : nullptr);
    last_run_growable_ = false;
}

StoryLine& StoryLines::mutable_at(std::size_t i) {
    const Found found = find(i);
    RunSlot& slot = runs_.make_mut(found.run);
    if (slot.run.use_count() != 1) {
        slot.run = std::make_shared<Run>(std::as_const(*slot.run));
        slot.first = slot.run->data();
    }
    return (*slot.run)[i - found.begin];
}

std::size_t StoryLines::whole_chunk_at(const StoryLines& a, std::size_t r, const StoryLines& b,
                                       std::size_t other_r, bool forward) {
    if (forward ? r >= a.placed_ || other_r >= b.placed_ : r == 0 || other_r == 0) return 0;
    const std::size_t c = a.runs_.chunk_of(forward ? r : r - 1);
    const std::size_t other_c = b.runs_.chunk_of(forward ? other_r : other_r - 1);
    // Told apart and sized from the lists' tables, so that walking a long story reads none of its chunks.
    if (a.runs_.chunk_id(c) != b.runs_.chunk_id(other_c)) return 0;
    const std::size_t n = a.runs_.chunk_begin(c + 1) - a.runs_.chunk_begin(c);
    if (forward) {
        const bool whole = a.runs_.chunk_begin(c) == r && b.runs_.chunk_begin(other_c) == other_r &&
                           r + n <= a.placed_ && other_r + n <= b.placed_;
        return whole && a.lines_before_chunk(c) == b.lines_before_chunk(other_c) ? n : 0;
    }
    const bool whole = a.runs_.chunk_begin(c) + n == r && b.runs_.chunk_begin(other_c) + n == other_r &&
                       r <= a.placed_ && other_r <= b.placed_;
    return whole && a.size_ - a.chunk_ends_[c] == b.size_ - b.chunk_ends_[other_c] ? n : 0;
}

std::size_t StoryLines::common_front(const StoryLines& other) const {
    const std::size_t runs = std::min(placed_, other.placed_);
    // Chunks both hold at the same index, every one before alike too, hold the same runs at the same
    // places: told from the tables alone, a whole group of chunks at a compare.
    std::size_t c = std::min({same_front_chunks(runs_, other.runs_), placed_chunks(), other.placed_chunks()});
    if (runs < runs_.size()) c = std::min(c, runs_.chunk_of(runs));  // the chunks that end by `runs`
    std::size_t r = runs_.chunk_begin(c);
    while (r < runs) {
        if (const std::size_t whole = whole_chunk_at(*this, r, other, r, true)) {
            r += whole;
            continue;
        }
        if (runs_[r].run != other.runs_[r].run || run_end(r) != other.run_end(r)) break;
        ++r;
    }
    const std::size_t n = std::min(size(), other.size());
    std::size_t i = lines_before_run(r);
    if (i >= n) return n;
    for (auto a = begin() + static_cast<std::ptrdiff_t>(i),
              b = other.begin() + static_cast<std::ptrdiff_t>(i);
         i < n && &*a == &*b; ++a, ++b)
        ++i;
    return i;
}

std::size_t StoryLines::common_back(const StoryLines& other) const {
    std::size_t a = placed_;
    std::size_t b = other.placed_;
    // Chunks both hold at the same index from the end, every one after alike too, end as many runs and
    // lines before each end: told from the tables alone, a whole group of chunks at a compare.
    if (placed_ == runs_.size() && other.placed_ == other.runs_.size()) {
        const std::size_t alike = same_back_chunks(runs_, other.runs_);
        const std::size_t ca = runs_.chunk_count() - alike;
        const std::size_t cb = other.runs_.chunk_count() - alike;
        a = runs_.chunk_begin(ca);
        b = other.runs_.chunk_begin(cb);
    }
    // Runs both share with as many lines after them in each.
    const auto lines_after = [](const StoryLines& list, std::size_t r) {
        return list.size_ - list.run_end(r);
    };
    while (a > 0 && b > 0) {
        if (const std::size_t whole = whole_chunk_at(*this, a, other, b, false)) {
            a -= whole;
            b -= whole;
            continue;
        }
        if (runs_[a - 1].run != other.runs_[b - 1].run || runs_[a - 1].lines != other.runs_[b - 1].lines ||
            lines_after(*this, a - 1) != lines_after(other, b - 1))
            break;
        --a;
        --b;
    }
    std::size_t back = a == placed_ ? 0 : size() - lines_before_run(a);
    const std::size_t most = std::min(size(), other.size());
    if (back >= most) return most;
    auto at = begin() + static_cast<std::ptrdiff_t>(size() - back);
    auto other_at = other.begin() + static_cast<std::ptrdiff_t>(other.size() - back);
    while (back < most && &*--at == &*--other_at) ++back;
    return back;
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

#include "layout/compose/paragraph_preparation.hpp"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace layout::compose {

class WorkerFonts {
  public:
    explicit WorkerFonts(std::shared_ptr<text_engine::SharedFontStore> store) : store_(std::move(store)) {}

    // The calling thread's collection; only that thread uses it.
    text_engine::FontCollection& local() {
        const std::lock_guard lock(mutex_);
        auto& slot = collections_[std::this_thread::get_id()];
        if (!slot) slot = std::make_unique<text_engine::FontCollection>(store_);
        return *slot;
    }

  private:
    std::shared_ptr<text_engine::SharedFontStore> store_;
    std::mutex mutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<text_engine::FontCollection>> collections_;
};

std::shared_ptr<WorkerFonts> make_worker_fonts(const text_engine::FontCollection& fonts) {
    return std::make_shared<WorkerFonts>(fonts.shared_store());
}

std::size_t preparation_concurrency() {
    const auto arena = static_cast<std::size_t>(std::max(tbb::this_task_arena::max_concurrency(), 1));
    const std::size_t allowed =
        tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    return std::min(arena, std::max<std::size_t>(allowed, 1));
}

namespace {

// Large enough that a batch keeps every thread busy, small enough that the first one is soon ready.
constexpr std::size_t kBatch = 48;
// Batches kept in work ahead of the one being placed; more when the lines are made ahead too, since then
// the placing thread takes each paragraph at once and would otherwise wait for the next batch.
constexpr std::size_t kAhead = 2;
constexpr std::size_t kAheadWithLines = 6;

}  // namespace

struct PreparedAhead::Batch {
    std::vector<const text_engine::ParagraphInput*> inputs;
    std::vector<text_engine::PreparedParagraph> prepared;
    tbb::task_group group;
    bool waited = false;
};

PreparedAhead::PreparedAhead(WorkerFonts& fonts, text_engine::HyphenationContext hyphenation,
                             std::size_t count,
                             std::function<const text_engine::ParagraphInput&(std::size_t)> input,
                             std::optional<text_engine::TextRegion> guess, bool build_lines)
    : fonts_(fonts),
      hyphenation_(std::move(hyphenation)),
      count_(count),
      input_(std::move(input)),
      guess_(std::move(guess)),
      build_lines_(build_lines),
      batches_((count + kBatch - 1) / kBatch),
      stop_(std::make_shared<std::atomic<bool>>(false)) {}

PreparedAhead::~PreparedAhead() {
    stop_->store(true);
    for (auto& batch : batches_)
        if (batch && !batch->waited) batch->group.wait();
}

void PreparedAhead::launch(std::size_t b) {
    if (b >= batches_.size() || batches_[b]) return;
    auto batch = std::make_unique<Batch>();
    const std::size_t first = b * kBatch;
    const std::size_t last = std::min(count_, first + kBatch);
    // Inputs are made here: only the caller's thread may make them.
    for (std::size_t j = first; j < last; ++j) batch->inputs.push_back(&input_(j));
    batch->prepared.resize(last - first);
    Batch* raw = batch.get();
    batches_[b] = std::move(batch);
    raw->group.run([this, raw, stop = stop_] {
        tbb::parallel_for(std::size_t{0}, raw->inputs.size(), [&](std::size_t k) {
            if (stop->load(std::memory_order_relaxed)) return;
            text_engine::FontCollection& fonts = fonts_.local();
            const text_engine::ParagraphInput& paragraph = *raw->inputs[k];
            text_engine::PreparedParagraph prepared =
                text_engine::prepare_paragraph(paragraph, fonts, hyphenation_);
            if (guess_) text_engine::guess_line_breaks(prepared, paragraph, *guess_, build_lines_);
            raw->prepared[k] = std::move(prepared);
        });
    });
}

const text_engine::PreparedParagraph* PreparedAhead::at(std::size_t j) {
    const std::size_t b = j / kBatch;
    if (b >= batches_.size()) return nullptr;
    if (b < released_) return nullptr;
    const std::size_t ahead = build_lines_ ? kAheadWithLines : kAhead;
    for (std::size_t k = b; k <= b + ahead; ++k) launch(k);
    Batch& batch = *batches_[b];
    if (!batch.waited) {
        batch.group.wait();
        batch.waited = true;
    }
    for (; released_ + 1 < b; ++released_) {
        auto& old = batches_[released_];
        if (old && !old->waited) old->group.wait();
        old.reset();
    }
    return &batch.prepared[j - b * kBatch];
}

}  // namespace layout::compose

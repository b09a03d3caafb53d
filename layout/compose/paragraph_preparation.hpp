#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/paragraph_layout.hpp"

namespace layout::compose {

// The font collections of the threads that prepare paragraphs, one a thread, all made from one store.
class WorkerFonts;

std::shared_ptr<WorkerFonts> make_worker_fonts(const text_engine::FontCollection& fonts);

// How many threads may prepare paragraphs at once.
std::size_t preparation_concurrency();

// Paragraphs of one run shaped, hyphenated and broken ahead on worker threads, each thread with its own
// font collection, a batch or two ahead of the one the caller is placing. The caller places them in
// order on its own thread.
class PreparedAhead {
  public:
    // `input(j)` gives paragraph j of the run; it is only called on the caller's thread. `guess`, when
    // given, is the region whose width every line is assumed to get when breaks are chosen ahead; with
    // `build_lines`, those lines' content is made ahead too.
    PreparedAhead(WorkerFonts& fonts, text_engine::HyphenationContext hyphenation, std::size_t count,
                  std::function<const text_engine::ParagraphInput&(std::size_t)> input,
                  std::optional<text_engine::TextRegion> guess, bool build_lines = false);
    PreparedAhead(const PreparedAhead&) = delete;
    PreparedAhead& operator=(const PreparedAhead&) = delete;
    // Waits for work still running; batches not started are dropped.
    ~PreparedAhead();

    // Paragraph j prepared, waiting for its batch; none when its batch was already released. Reaching a
    // batch releases those more than one behind it.
    const text_engine::PreparedParagraph* at(std::size_t j);

  private:
    struct Batch;
    void launch(std::size_t batch);

    WorkerFonts& fonts_;
    text_engine::HyphenationContext hyphenation_;
    std::size_t count_;
    std::function<const text_engine::ParagraphInput&(std::size_t)> input_;
    std::optional<text_engine::TextRegion> guess_;
    bool build_lines_ = false;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::size_t released_ = 0;  // batches before this one are gone
    std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace layout::compose

#pragma once

#include <tbb/parallel_pipeline.h>

#include <cstddef>
#include <memory>

namespace pdf_engine {

// Takes pages 0 to count - 1 through four steps: `draw` and `write` on any thread, `settle` and `take`
// one page at a time in page order. A page is a `Page` made for it with its `index` set, and it is gone
// once taken: at most `held` pages are anywhere between the first step and the last, so that a long
// file keeps the scenes and contents of a few pages however many it has.
template <typename Page, typename Draw, typename Settle, typename Write, typename Take>
void stream_pages(std::size_t count, std::size_t held, Draw draw, Settle settle, Write write, Take take) {
    std::size_t next = 0;
    tbb::parallel_pipeline(
        held,
        tbb::make_filter<void,
                         Page*>(tbb::filter_mode::serial_in_order, [&](tbb::flow_control& control) -> Page* {
            if (next == count) {
                control.stop();
                return nullptr;
            }
            auto page = std::make_unique<Page>();
            page->index = next++;
            return page.release();
        }) & tbb::make_filter<Page*, Page*>(tbb::filter_mode::parallel, [&](Page* page) {
            draw(*page);
            return page;
        }) & tbb::make_filter<Page*, Page*>(tbb::filter_mode::serial_in_order, [&](Page* page) {
            settle(*page);
            return page;
        }) & tbb::make_filter<Page*, Page*>(tbb::filter_mode::parallel, [&](Page* page) {
            write(*page);
            return page;
        }) & tbb::make_filter<Page*, void>(tbb::filter_mode::serial_in_order, [&](Page* page) {
            const std::unique_ptr<Page> owned(page);
            take(*page);
        }));
}

}  // namespace pdf_engine

// Listing a library folder of 2,000 item files, each holding a small one-page document: the heads read,
// the names checked and sorted.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.hpp"
#include "doc_format/library_item.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/library_listing.hpp"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    explicit Folder(std::size_t items) {
        path = fs::temp_directory_path() / ("folvane-bench-library-" + std::to_string(::getpid()));
        fs::create_directories(path);
        const std::string bytes =
            doc_format::write_library_item("Item", layout::model::default_styles(layout::model::Setup{}))
                .value();
        for (std::size_t i = 0; i < items; ++i) {
            // Each file names its own item, so that the sort has work to do.
            std::string named = bytes;
            const std::string key = "\"name\":\"Item\"";
            if (const auto at = named.find(key); at != std::string::npos)
                named.replace(at, key.size(), "\"name\":\"Item " + std::to_string((i * 7919) % items) + "\"");
            std::ofstream(path / ("item " + std::to_string(i) + ".qrlb"), std::ios::binary) << named;
        }
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

void BM_LibraryListing(benchmark::State& state) {
    const Folder folder(bench::scaled(2000));
    for (auto _ : state) {
        const auto entries = layout::model::list_library_folder(folder.path);
        benchmark::DoNotOptimize(entries);
        if (entries.empty()) state.SkipWithError("nothing listed");
    }
}
BENCHMARK(BM_LibraryListing)->Unit(benchmark::kMillisecond);

}  // namespace

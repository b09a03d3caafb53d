// Saving and opening document files: 200 JPEG pictures of 5 MB (stored entries, 1 GB at scale 1) and the same
// amount of "bin" chunks (Zstandard). The save is timed up to the container's last byte; the flush to the
// storage device and the rename are left out. Files go to /dev/shm when it exists, so the disk does not
// decide.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "archive/zip_writer.hpp"
#include "base/file_io.hpp"
#include "bench/bench_main.hpp"
#include "doc/package_container.hpp"
#include "doc/package_reader.hpp"
#include "doc/package_writer.hpp"

namespace {

std::size_t picture_count() {
    return bench::scaled(200, 2);
}
std::size_t picture_size() {
    return bench::scaled(5'000'000, 4096);
}

std::filesystem::path bench_folder() {
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    const auto folder = base / ("folvane-bench-package-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Random bytes behind a JPEG signature: what a camera picture looks like to a compressor.
doc::PackageContents picture_document() {
    doc::PackageContents contents;
    contents.document = base::json::Value::object();
    contents.document.insert("layout", base::json::Value::object());
    std::mt19937_64 random(1);
    for (std::size_t i = 0; i < picture_count(); ++i) {
        std::vector<std::uint8_t> bytes(picture_size());
        for (std::size_t k = 0; k + 8 <= bytes.size(); k += 8) {
            const std::uint64_t word = random();
            std::memcpy(bytes.data() + k, &word, 8);
        }
        bytes[0] = 0xFF, bytes[1] = 0xD8, bytes[2] = 0xFF;
        doc_format::add_chunk(contents.chunks, "jpg",
                              std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    }
    return contents;
}

// Data that compresses about three to one, like the tables and outlines that "bin" chunks hold.
doc::PackageContents bin_document() {
    doc::PackageContents contents;
    contents.document = base::json::Value::object();
    contents.document.insert("layout", base::json::Value::object());
    std::mt19937 random(2);
    for (std::size_t i = 0; i < picture_count(); ++i) {
        std::vector<std::uint8_t> bytes(picture_size());
        for (std::size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<std::uint8_t>((random() % 16) + (k % 64 == 0 ? i : 0));
        doc_format::add_chunk(contents.chunks, "bin",
                              std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    }
    return contents;
}

std::uint64_t chunk_bytes(const doc::PackageContents& contents) {
    std::uint64_t total = 0;
    for (const auto& [id, chunk] : contents.chunks) total += chunk.bytes->size();
    return total;
}

// Writes the container into a fresh temporary file; only the writing is timed.
void save(benchmark::State& state, doc::PackageContents& contents) {
    const auto folder = bench_folder();
    const auto target = folder / "doc.qrld";
    for (auto _ : state) {
        const auto temp = folder / ".bench.tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        archive::FdSink sink(fd);
        if (!doc::write_package_container(sink, contents, doc::seconds_now()))
            state.SkipWithError("save failed");
        state.PauseTiming();
        (void)base::sync_file(fd);
        ::close(fd);
        (void)base::rename_file(temp, target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk_bytes(contents)));
    std::filesystem::remove_all(folder);
}

void open(benchmark::State& state, doc::PackageContents& contents) {
    const auto folder = bench_folder();
    const auto target = folder / "doc.qrld";
    if (!doc::write_document_package(target, contents, nullptr, false)) state.SkipWithError("save failed");
    for (auto _ : state) {
        auto read = doc::unpack_package_file(target, doc::open_limits);
        if (!read) state.SkipWithError(read.error().to_string().c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk_bytes(contents)));
    std::filesystem::remove_all(folder);
}

doc::PackageContents& pictures() {
    static doc::PackageContents contents = picture_document();
    return contents;
}

doc::PackageContents& bins() {
    static doc::PackageContents contents = bin_document();
    return contents;
}

void BM_SavePictures(benchmark::State& state) {
    save(state, pictures());
}
void BM_OpenPictures(benchmark::State& state) {
    open(state, pictures());
}

// The document as opening gave it, saved again unchanged: the chunk ids come with the chunks, so nothing is
// hashed again.
void BM_SaveReopenedPictures(benchmark::State& state) {
    const auto folder = bench_folder();
    if (!doc::write_document_package(folder / "doc.qrld", pictures(), nullptr, false))
        state.SkipWithError("save");
    auto read = doc::unpack_package_file(folder / "doc.qrld", doc::open_limits);
    std::filesystem::remove_all(folder);
    if (!read) {
        state.SkipWithError("open failed");
        return;
    }
    save(state, read->contents);
}

void BM_SaveBinChunks(benchmark::State& state) {
    save(state, bins());
}
void BM_OpenBinChunks(benchmark::State& state) {
    open(state, bins());
}

BENCHMARK(BM_SavePictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveReopenedPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveBinChunks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenBinChunks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

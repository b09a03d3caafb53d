// Writing and reading 2,000 entries of 512 KiB (1 GiB at scale 1), beside libzip for deflate and raw
// libzstd frames for Zstandard. Files go to /dev/shm when it exists, so the disk does not decide.
#include "archive/zip_reader.hpp"
#include "archive/zip_writer.hpp"
#include "bench/bench_main.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zstd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t entry_size = 512 << 10;

std::size_t entry_count() {
    return bench::scaled(2000, 2);
}

// A pool of markup-like text; entries are slices of it at scattered offsets.
const std::vector<std::byte>& pool() {
    static const std::vector<std::byte> bytes = [] {
        static constexpr std::array<std::string_view, 16> words = {
            "<w:p>", "</w:p>",    "<w:r w:rsidR=\"00A1\">", "text", "layout", "frame", "the",
            "of",    "paragraph", "style=\"body\"",         " ",    " ",      "\n",    "column",
            "42",    "page"};
        const std::size_t size = std::max<std::size_t>(bench::scaled(64 << 20, 1), 2 * entry_size);
        std::mt19937 random(7);
        std::string text;
        text.reserve(size + 32);
        while (text.size() < size) {
            text += words[random() % words.size()];
            if (random() % 4 == 0) text += std::to_string(random() % 100000);
        }
        text.resize(size);
        const auto b = std::as_bytes(std::span(text));
        return std::vector<std::byte>(b.begin(), b.end());
    }();
    return bytes;
}

std::span<const std::byte> entry_data(std::size_t i) {
    const auto& p = pool();
    const std::size_t span = p.size() - entry_size;
    return std::span(p).subspan((i * 7919 * 4093) % span, entry_size);
}

std::string entry_name(std::size_t i) {
    return "chunks/" + std::to_string(i) + ".bin";
}

std::filesystem::path scratch(const char* name) {
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return dir / (std::string("folvane-bench-") + std::to_string(::getpid()) + "-" + name);
}

void write_ours(const std::filesystem::path& path, archive::Compression compression) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    archive::FdSink sink(fd);
    archive::ZipWriter writer(sink);
    archive::EntryOptions options;
    options.compression = compression;
    for (std::size_t i = 0; i < entry_count(); ++i) {
        if (!writer.add(entry_name(i), entry_data(i), options)) std::abort();
    }
    if (!writer.finish()) std::abort();
    ::close(fd);
}

std::size_t read_ours(const std::filesystem::path& path) {
    auto reader = archive::ZipReader::open_file(path);
    if (!reader) std::abort();
    std::vector<std::byte> out;
    std::size_t total = 0;
    for (const archive::Entry& e : reader->entries()) {
        out.resize(e.size + 1);
        const auto read = reader->read(e, out);
        if (!read || !read->whole) std::abort();
        total += read->size;
    }
    return total;
}

void write_libzip(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) std::abort();
    for (std::size_t i = 0; i < entry_count(); ++i) {
        const auto data = entry_data(i);
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, entry_name(i).c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) std::abort();
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(zip) != 0) std::abort();
}

std::size_t read_libzip(const std::filesystem::path& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) std::abort();
    std::vector<std::byte> out;
    std::size_t total = 0;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        out.resize(st.size + 1);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr) std::abort();
        const zip_int64_t got = zip_fread(file, out.data(), out.size());
        if (got != static_cast<zip_int64_t>(st.size)) std::abort();
        total += static_cast<std::size_t>(got);
        zip_fclose(file);
    }
    zip_close(zip);
    return total;
}

// Raw frames one after another with their sizes kept aside: the floor any container adds to.
std::vector<std::size_t> write_raw_zstd(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 3);
    std::vector<std::byte> frame(ZSTD_compressBound(entry_size));
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < entry_count(); ++i) {
        const auto data = entry_data(i);
        const std::size_t size = ZSTD_compress2(cctx, frame.data(), frame.size(), data.data(), data.size());
        if (ZSTD_isError(size) || ::write(fd, frame.data(), size) != static_cast<ssize_t>(size)) std::abort();
        sizes.push_back(size);
    }
    ZSTD_freeCCtx(cctx);
    ::close(fd);
    return sizes;
}

std::size_t read_raw_zstd(const std::filesystem::path& path, const std::vector<std::size_t>& sizes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    std::vector<std::byte> frame, out(entry_size + 1);
    std::size_t total = 0;
    off_t offset = 0;
    for (const std::size_t size : sizes) {
        frame.resize(size);
        if (::pread(fd, frame.data(), size, offset) != static_cast<ssize_t>(size)) std::abort();
        offset += static_cast<off_t>(size);
        const std::size_t got = ZSTD_decompressDCtx(dctx, out.data(), out.size(), frame.data(), size);
        if (ZSTD_isError(got)) std::abort();
        total += got;
    }
    ZSTD_freeDCtx(dctx);
    ::close(fd);
    return total;
}

void finish(benchmark::State& state, const std::filesystem::path& path) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry_count() * entry_size));
    state.counters["archive_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    std::filesystem::remove(path);
}

void BM_WriteDeflate(benchmark::State& state) {
    const auto path = scratch("ours-deflate.zip");
    pool();
    for (auto _ : state) write_ours(path, archive::Compression::Deflate);
    finish(state, path);
}

void BM_WriteDeflateLibzip(benchmark::State& state) {
    const auto path = scratch("libzip-deflate.zip");
    pool();
    for (auto _ : state) write_libzip(path);
    finish(state, path);
}

void BM_ReadDeflate(benchmark::State& state) {
    const auto path = scratch("ours-read-deflate.zip");
    write_ours(path, archive::Compression::Deflate);
    for (auto _ : state) benchmark::DoNotOptimize(read_ours(path));
    finish(state, path);
}

void BM_ReadDeflateLibzip(benchmark::State& state) {
    const auto path = scratch("libzip-read-deflate.zip");
    write_libzip(path);
    for (auto _ : state) benchmark::DoNotOptimize(read_libzip(path));
    finish(state, path);
}

void BM_WriteZstd(benchmark::State& state) {
    const auto path = scratch("ours-zstd.zip");
    pool();
    for (auto _ : state) write_ours(path, archive::Compression::Zstd);
    finish(state, path);
}

void BM_WriteZstdRaw(benchmark::State& state) {
    const auto path = scratch("raw.zst");
    pool();
    for (auto _ : state) benchmark::DoNotOptimize(write_raw_zstd(path));
    finish(state, path);
}

void BM_ReadZstd(benchmark::State& state) {
    const auto path = scratch("ours-read-zstd.zip");
    write_ours(path, archive::Compression::Zstd);
    for (auto _ : state) benchmark::DoNotOptimize(read_ours(path));
    finish(state, path);
}

void BM_ReadZstdRaw(benchmark::State& state) {
    const auto path = scratch("raw-read.zst");
    const auto sizes = write_raw_zstd(path);
    for (auto _ : state) benchmark::DoNotOptimize(read_raw_zstd(path, sizes));
    finish(state, path);
}

}  // namespace

BENCHMARK(BM_WriteDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteDeflateLibzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadDeflateLibzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteZstd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteZstdRaw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadZstd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadZstdRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding a 50-megapixel JPEG and a 100 MB PSD, both made here in memory; reports the time
// and the peak memory the decode added.
#include <benchmark/benchmark.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "image_import/decode_image.hpp"

namespace {

using image_import::Bytes;

// The peak is reset before each decode.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A smooth picture with some grain, as a photograph would be.
Bytes make_jpeg(std::size_t pixels) {
    const auto width = static_cast<JDIMENSION>(std::sqrt(pixels * 3.0 / 2.0));
    const auto height = static_cast<JDIMENSION>(pixels / width);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t{width} * 3);
    std::minstd_rand noise(7);
    while (info.next_scanline < height) {
        const unsigned y = info.next_scanline;
        for (unsigned x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>((x * 255 / width + noise() % 9) & 0xff);
            row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / height + noise() % 9) & 0xff);
            row[x * 3 + 2] =
                static_cast<unsigned char>(((x + y) * 127 / (width + height) + noise() % 9) & 0xff);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    Bytes jpeg(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return jpeg;
}

void put(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An RGBA PSD without layers whose merged image is PackBits data of noisy rows, about
// `file_bytes` long: a quarter of the 128-pixel stretches are runs, the rest literals.
Bytes make_psd(std::size_t file_bytes) {
    constexpr double stored_per_pixel = (0.75 * 129 + 0.25 * 2) / 128;
    const auto side = static_cast<std::uint32_t>(std::sqrt(file_bytes / 4.0 / stored_per_pixel));
    const std::uint16_t channels = 4;
    Bytes psd;
    put(psd, 0x38425053, 4);  // "8BPS"
    put(psd, 1, 2);
    put(psd, 0, 6);
    put(psd, channels, 2);
    put(psd, side, 4);
    put(psd, side, 4);
    put(psd, 8, 2);
    put(psd, 3, 2);
    put(psd, 0, 4);  // colour mode data
    put(psd, 0, 4);  // resources
    put(psd, 0, 4);  // layers
    put(psd, 1, 2);  // PackBits
    std::minstd_rand noise(11);
    std::vector<Bytes> rows;
    for (std::uint32_t r = 0; r < side * channels; ++r) {
        Bytes row;
        for (std::uint32_t x = 0; x < side;) {
            const std::uint32_t run = std::min<std::uint32_t>(128, side - x);
            if (noise() % 4 == 0) {
                row.push_back(static_cast<std::uint8_t>(257 - run));  // a repeat run
                row.push_back(static_cast<std::uint8_t>(noise()));
            } else {
                row.push_back(static_cast<std::uint8_t>(run - 1));
                for (std::uint32_t i = 0; i < run; ++i)
                    row.push_back(static_cast<std::uint8_t>((x + i + noise() % 16) & 0xff));
            }
            x += run;
        }
        put(psd, row.size(), 2);
        rows.push_back(std::move(row));
    }
    for (const Bytes& row : rows) psd.insert(psd.end(), row.begin(), row.end());
    return psd;
}

void decode(benchmark::State& state, const Bytes& data, image_import::SniffedFormat format) {
    std::uint64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint64_t before = bench::status_bytes("VmRSS:");
        reset_peak();
        state.ResumeTiming();
        auto picture = image_import::decode_image(data, format, {});
        if (!picture) {
            state.SkipWithError(picture.error().to_string().c_str());
            return;
        }
        benchmark::DoNotOptimize(picture->pixels.samples);
        state.PauseTiming();
        const std::uint64_t high = bench::status_bytes("VmHWM:");
        peak = std::max(peak, high > before ? high - before : 0);
        state.counters["megapixels"] = picture->pixels.width * double(picture->pixels.height) / 1e6;
        picture->pixels.samples = {};  // freed outside the timing
        state.ResumeTiming();
    }
    state.counters["input_MB"] = data.size() / 1e6;
    state.counters["peak_MiB"] = peak / 1048576.0;
}

void BM_DecodeJpeg50Megapixels(benchmark::State& state) {
    static const Bytes jpeg = make_jpeg(bench::scaled(50'000'000, 4096));
    decode(state, jpeg, image_import::SniffedFormat::Jpeg);
}
BENCHMARK(BM_DecodeJpeg50Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodePsd100MB(benchmark::State& state) {
    static const Bytes psd = make_psd(bench::scaled(100'000'000, 4096));
    decode(state, psd, image_import::SniffedFormat::Psd);
}
BENCHMARK(BM_DecodePsd100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

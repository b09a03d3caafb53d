// base/json against nlohmann-json on one document-like text: parse and compact write throughput,
// and the memory a parsed tree takes per byte of text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "base/json.hpp"
#include "bench/bench_main.hpp"

namespace json = base::json;

namespace {

constexpr std::size_t full_size = 50'000'000;

json::Value frame(std::mt19937_64& random) {
    std::uniform_real_distribution<double> position(0.0, 600.0);
    json::Value f = json::Value::object();
    f.insert("x", position(random));
    f.insert("y", position(random));
    f.insert("width", std::round(position(random)));
    f.insert("height", static_cast<float>(position(random)));
    return f;
}

json::Value item(std::mt19937_64& random, std::uint64_t id) {
    static const char* const words[] = {"the",         "quick",        "brown",       "fox",
                                        "jumps",       "over",         "lazy",        "dog",
                                        "caf\xc3\xa9", "\xe2\x80\xa2", "typesetting", "kerning"};
    json::Value i = json::Value::object();
    i.insert("id", id);
    i.insert("kind", random() % 3 == 0 ? "Picture" : "Text");
    i.insert("name", "Frame " + std::to_string(id));
    i.insert("frame", frame(random));
    i.insert("rotation", random() % 4 == 0 ? 90.0 : 0.0);
    i.insert("locked", random() % 5 == 0);
    json::Value fill = json::Value::object();
    fill.insert("Swatch", random() % 40);
    i.insert("fill", std::move(fill));
    json::Value runs = json::Value::array();
    for (int r = 0, n = 1 + static_cast<int>(random() % 3); r < n; ++r) {
        std::string text;
        for (int w = 0, m = 3 + static_cast<int>(random() % 12); w < m; ++w) {
            if (w) text += ' ';
            text += words[random() % std::size(words)];
        }
        if (random() % 8 == 0) text += "\n\"quoted\"\t";
        json::Value run = json::Value::object();
        run.insert("text", std::move(text));
        run.insert("size", 9.0 + static_cast<double>(random() % 8) * 0.5);
        run.insert("tracking", -static_cast<std::int64_t>(random() % 50));
        runs.push_back(std::move(run));
    }
    i.insert("runs", std::move(runs));
    json::Value tags = json::Value::array();
    for (int t = 0, n = static_cast<int>(random() % 3); t < n; ++t) tags.push_back("tag" + std::to_string(t));
    i.insert("tags", std::move(tags));
    return i;
}

// A content root of pages holding items, grown until its compact text reaches `bytes`.
std::string make_document(std::size_t bytes) {
    std::mt19937_64 random(42);
    json::Value pages = json::Value::array();
    std::size_t approx = 0;
    std::uint64_t id = 1;
    while (approx < bytes) {
        json::Value page = json::Value::object();
        page.insert("id", id++);
        page.insert("master", random() % 2 ? json::Value(std::uint64_t{1}) : json::Value());
        json::Value items = json::Value::array();
        for (int n = 0; n < 20 && approx < bytes; ++n) {
            json::Value it = item(random, id++);
            approx += json::write_compact(it).size() + 1;
            items.push_back(std::move(it));
        }
        page.insert("items", std::move(items));
        pages.push_back(std::move(page));
    }
    json::Value layout = json::Value::object();
    layout.insert("pages", std::move(pages));
    layout.insert("next_id", id);
    json::Value root = json::Value::object();
    root.insert("layout", std::move(layout));
    json::Value settings = json::Value::object();
    settings.insert("units", "millimetres");
    root.insert("settings", std::move(settings));
    return json::write_compact(root);
}

const std::string& document() {
    static const std::string text = make_document(bench::scaled(full_size, 10'000));
    return text;
}

std::size_t heap_in_use() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

template <typename Parse>
void report_memory(benchmark::State& state, Parse parse) {
    std::size_t before = heap_in_use();
    auto tree = parse();
    std::size_t after = heap_in_use();
    benchmark::DoNotOptimize(tree);
    state.counters["tree_bytes_per_text_byte"] =
        static_cast<double>(after - before) / static_cast<double>(document().size());
}

void parse_base(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        auto parsed = json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    report_memory(state, [&] { return json::parse(text); });
}

void parse_nlohmann(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    report_memory(state, [&] { return nlohmann::json::parse(text); });
}

void write_base(benchmark::State& state) {
    const std::string& text = document();
    json::Value value = std::move(json::parse(text)->value);
    std::string out;
    for (auto _ : state) {
        out.clear();
        json::write_compact(value, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void write_nlohmann(benchmark::State& state) {
    nlohmann::json value = nlohmann::json::parse(document());
    std::size_t written = 0;
    for (auto _ : state) {
        std::string out = value.dump();
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

}  // namespace

BENCHMARK(parse_base)->Unit(benchmark::kMillisecond);
BENCHMARK(parse_nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(write_base)->Unit(benchmark::kMillisecond);
BENCHMARK(write_nlohmann)->Unit(benchmark::kMillisecond);

// One query typed into the start screen's search: the learn articles (their markup read each
// time), then the preset and template cards and the recent files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "shell/app_info.hpp"
#include "shell/article_text.hpp"
#include "shell/search_rows.hpp"

namespace {

using namespace shell;

std::vector<Article> articles(std::size_t count) {
    std::vector<Article> list;
    for (std::size_t i = 0; i < count; ++i) {
        Article a;
        a.id = "article-" + std::to_string(i);
        a.title = i == 7 ? "Print and export a PDF" : "Working with frames, number " + std::to_string(i);
        a.summary = "How to place, resize and link frames so the text runs on from page to page.";
        a.keywords = "frame text thread link columns overflow";
        a.section = SharedText(i % 3 ? "Basics" : "Pages");
        a.blocks = {
            {0, SharedText(
                    "Draw a [text frame] with the text tool, then type. {app} keeps the text in a story.")},
            {ArticleBlock::list_kind,
             std::vector<SharedText>{"Choose [File > Place] or press {key:cmd-d}.",
                                     "Click the frame's out port.", "Click the next frame to link it.",
                                     "Press {key:escape} when you are done."}},
            {2, SharedText("Columns and gutters")},
            {0,
             SharedText("Set the number of columns in the inspector; the gutter is the gap between them.")},
        };
        list.push_back(std::move(a));
    }
    return list;
}

std::vector<StartCard> cards(std::size_t count) {
    std::vector<StartCard> list(count);
    for (std::size_t i = 0; i < count; ++i) {
        list[i].id = "card-" + std::to_string(i);
        list[i].title = i % 5 ? "A5 flyer " + std::to_string(i) : "Newsletter";
        list[i].detail = "148 × 210 mm, 2 pages";
        list[i].keywords = "leaflet handout a5";
    }
    return list;
}

std::vector<std::filesystem::path> recents(std::size_t count) {
    std::vector<std::filesystem::path> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back("/home/user/Documents/Club/Spring programme " + std::to_string(i) + ".qrld");
    return list;
}

void BM_TypedQuery(benchmark::State& state) {
    set_app(folvane_app_info());
    const auto learn = articles(bench::scaled(12));
    const auto presets = cards(bench::scaled(20));
    const auto templates = cards(bench::scaled(20));
    const auto recent = recents(bench::scaled(40));
    const std::string query = "print pdf";
    for (auto _ : state) {
        std::size_t hits = 0;
        for (auto search = article_search_text(learn, query); search.next();) ++hits;
        for (auto rows = preset_rows(presets, query); rows.next();) ++hits;
        for (auto rows = template_rows(templates, query); rows.next();) ++hits;
        for (auto rows = recent_rows(recent, query); rows.next();) ++hits;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_TypedQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

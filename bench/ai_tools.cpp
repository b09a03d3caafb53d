// The read tools run on the UI thread: the reply of get_story_text for a 20,000-block story and of
// list_stories for 2,000 stories, built and written as the relay receives them.
#include <benchmark/benchmark.h>

#include <string>

#include "base/json_write.hpp"
#include "bench/bench_main.hpp"
#include "layout/model/story_text.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/ai/read_replies.hpp"

namespace {

namespace model = layout::model;
using namespace quirel_app::ai;

model::Para sentence(std::size_t i) {
    return model::new_paragraph(
        i % 7 == 0 ? std::optional<std::string>("h2") : std::optional<std::string>("body"),
        "Paragraph " + std::to_string(i) +
            " tells the reader about the season's events in the village hall.");
}

void get_story_text_reply(benchmark::State& state) {
    model::Story story;
    story.id = 7;
    const std::size_t blocks = bench::scaled(most_story_blocks);
    for (std::size_t i = 0; i < blocks; ++i) story.blocks.emplace_back(sentence(i));
    for (auto _ : state) {
        base::json::Value data = base::json::Value::object(3);
        data.insert("story", story.id);
        data.insert("blocks", story_blocks_json(story.blocks));
        data.insert("text", first_chars(model::story_text_lines(story.blocks), most_story_text_chars));
        std::string written = base::json::write_compact(data);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(get_story_text_reply)->Unit(benchmark::kMillisecond);

void list_stories_reply(benchmark::State& state) {
    model::StoryList stories;
    std::vector<model::Id> overset;
    const std::size_t count = bench::scaled(most_stories);
    for (std::size_t s = 0; s < count; ++s) {
        model::Story story;
        story.id = 100 + s;
        story.frames = {1000 + 2 * s, 1001 + 2 * s};
        for (std::size_t i = 0; i < 12; ++i) story.blocks.emplace_back(sentence(i));
        if (s % 10 == 0) overset.push_back(story.id);
        stories.push_back(base::Cow<model::Story>(std::move(story)));
    }
    for (auto _ : state) {
        base::json::Value data = base::json::Value::object(1);
        data.insert("stories", stories_json(stories, overset));
        std::string written = base::json::write_compact(data);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(list_stories_reply)->Unit(benchmark::kMillisecond);

}  // namespace

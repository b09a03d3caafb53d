// The AI Connect page asks for the assistants' statuses as it draws; a cold read (no reuse) of
// Claude Desktop's and Codex's settings files at their 4 MiB limit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ai_bridge/claude_config.hpp"
#include "ai_bridge/codex_config.hpp"
#include "bench/bench_main.hpp"
#include "gui/app.hpp"
#include "shell/ai/session.hpp"
#include "shell/ai/setup_actions.hpp"
#include "shell/app_info.hpp"

namespace {

namespace fs = std::filesystem;
using namespace shell::ai;

constexpr std::size_t file_limit = 4 * 1024 * 1024 - 4096;
const char* const executable = "/opt/folvane/bin/folvane";

// Other servers up to about `size` bytes, then ours.
std::string claude_settings(std::size_t size) {
    std::string text = "{\n  \"mcpServers\": {\n";
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "    \"other-" + std::to_string(i) +
                "\": {\"command\": \"/usr/local/bin/other\", \"args\": [\"serve\"]},\n";
    }
    text += std::string("    \"Tavril-quirel\": {\"command\": \"") + executable +
            "\", \"args\": [\"--mcp\"]}\n  }\n}\n";
    return text;
}

std::string codex_settings(std::size_t size) {
    std::string text = "model = \"o3\"\n\n";
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "[mcp_servers.other_" + std::to_string(i) +
                "]\ncommand = \"/usr/local/bin/other\"\nargs = [\"serve\"]\n\n";
    }
    text +=
        std::string("[mcp_servers.Tavril-quirel]\ncommand = \"") + executable + "\"\nargs = [\"--mcp\"]\n";
    return text;
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void BM_ColdStatusRead(benchmark::State& state) {
    shell::set_app(shell::folvane_app_info());
    char pattern[] = "/tmp/fv-bench-XXXXXX";
    const fs::path home = ::mkdtemp(pattern);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::unsetenv("CODEX_HOME");
    const std::size_t size = bench::scaled(file_limit, 1024);
    write(home / ".config/Claude/claude_desktop_config.json", claude_settings(size));
    write(home / ".codex/config.toml", codex_settings(size));

    auto clock = std::make_shared<gui::FakeClock>();
    gui::AppOptions options;
    options.clock = clock;
    gui::App app(options);
    app.set_global(page::ExecutableLocator{[] { return std::optional<fs::path>(executable); }});
    auto installed = install_ai_session(app, nullptr);
    const auto statuses = page::assistant_statuses(installed.session, app);
    if (statuses.size() != 2 || statuses[0].state != ai_bridge::SetupState::SetUp ||
        statuses[1].state != ai_bridge::SetupState::SetUp) {
        state.SkipWithError("the settings files did not read as set up");
    }
    for (auto _ : state) {
        clock->advance(std::chrono::seconds(3));  // the last read is stale
        auto statuses = page::assistant_statuses(installed.session, app);
        benchmark::DoNotOptimize(statuses);
    }
    fs::remove_all(home);
}
BENCHMARK(BM_ColdStatusRead)->Unit(benchmark::kMillisecond);

// The two halves of a status read, without the files.
void BM_ClaudeEntryCommand(benchmark::State& state) {
    const std::string text = claude_settings(bench::scaled(file_limit, 1024));
    for (auto _ : state) benchmark::DoNotOptimize(ai_bridge::claude_entry_command(text, "Tavril-quirel"));
}
BENCHMARK(BM_ClaudeEntryCommand)->Unit(benchmark::kMillisecond);

void BM_CodexEntryCommand(benchmark::State& state) {
    const std::string text = codex_settings(bench::scaled(file_limit, 1024));
    for (auto _ : state) benchmark::DoNotOptimize(ai_bridge::codex_entry_command(text, "Tavril-quirel"));
}
BENCHMARK(BM_CodexEntryCommand)->Unit(benchmark::kMillisecond);

}  // namespace

#include "bench/novel_text.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "bench/bench_main.hpp"

namespace bench {
namespace {

std::vector<std::string> run_novel_script(const std::string& script) {
    std::vector<std::string> lines;
    std::string command = "python3 '" + script + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::string line;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    if (pclose(pipe) != 0) lines.clear();
    return lines;
}

std::vector<std::string> generated_paragraphs(std::size_t count) {
    static const char* words[] = {"the",    "harbour", "lantern", "quietly", "across", "winter", "garden",
                                  "letter", "over",    "before",  "silver",  "river",  "of",     "and",
                                  "window", "morning", "she",     "walked",  "never",  "stone"};
    std::mt19937 random(7);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < count; ++p) {
        std::string text;
        std::size_t n = 40 + random() % 100;
        for (std::size_t w = 0; w < n; ++w) {
            if (!text.empty()) text += (w % 12 == 0) ? ". " : " ";
            text += words[random() % std::size(words)];
        }
        out.push_back(text + ".");
    }
    return out;
}

}  // namespace

const std::vector<std::string>& novel_paragraphs() {
    static const std::vector<std::string> paragraphs = [] {
        // The shared folder beside the checkout, or beside a folder of work trees above it.
        std::vector<std::string> lines;
        for (std::filesystem::path dir = std::filesystem::path(FOLVANE_SOURCE_DIR).parent_path();
             lines.empty() && !dir.empty(); dir = dir.parent_path()) {
            const std::filesystem::path script = dir / "shared" / "bench" / "novel.py";
            if (std::filesystem::exists(script)) lines = run_novel_script(script.string());
            if (dir == dir.parent_path()) break;
        }
        if (lines.empty()) lines = generated_paragraphs(6040);
        lines.resize(std::min(lines.size(), scaled(lines.size(), 4)));
        return lines;
    }();
    return paragraphs;
}

}  // namespace bench

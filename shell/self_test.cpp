#include "shell/self_test.hpp"

#include <array>
#include <cstdio>

namespace shell {
namespace {

// A check's entry is replaced by its subsystem's check when that subsystem is built.
const std::array<SelfTestCheckEntry, 4> checks{{
    {"save and open", [](const SelfTestDocument&) { return not_available(); }},
    {"PDF", [](const SelfTestDocument&) { return not_available(); }},
    {"IDML round trip", [](const SelfTestDocument&) { return not_available(); }},
    {"EPUB", [](const SelfTestDocument&) { return not_available(); }},
}};

constexpr std::array<std::string_view, 8> document_names{
    "sample", "flyer", "poster", "trifold", "menu", "newsletter", "card", "booklet",
};

}  // namespace

CheckOutcome not_available() {
    return CheckOutcome::fail("not available in this build");
}

std::span<const SelfTestCheckEntry> self_test_checks() {
    return checks;
}

std::expected<std::vector<SelfTestDocument>, std::string> self_test_documents() {
    // The sample file and the templates are built from the document model when it is in; until
    // then each document is its name alone, and every check of it reports itself unavailable.
    std::vector<SelfTestDocument> documents;
    for (std::string_view name : document_names) documents.push_back({std::string(name)});
    return documents;
}

std::string self_test_line(std::string_view name, std::string_view label, const CheckOutcome& outcome) {
    std::string line = outcome.passed ? "ok   " : "FAIL ";
    line += name;
    line += ": ";
    line += label;
    if (!outcome.passed) {
        line += ": ";
        line += outcome.message;
    }
    line += '\n';
    return line;
}

int run_self_test() {
    return run_self_test_on(self_test_documents(), self_test_checks(), [](const std::string& lines) {
        std::fwrite(lines.data(), 1, lines.size(), stdout);
        std::fflush(stdout);
    });
}

}  // namespace shell

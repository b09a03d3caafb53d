#include "shell/self_test.hpp"

#include <array>
#include <cstdio>

#include "base/try.hpp"
#include "doc/package_limits.hpp"
#include "doc/package_reader.hpp"
#include "doc_format/read_document.hpp"
#include "layout/samples/sample_document.hpp"
#include "shell/sample_document_file.hpp"
#include "shell/self_test_checks.hpp"

namespace shell {
namespace {

// The checks, in the order their lines are printed.
const std::array<SelfTestCheckEntry, 4> checks{{
    {"save and open", &check_save_and_open},
    {"PDF", &check_pdf},
    {"IDML round trip", &check_idml_round_trip},
    {"EPUB", &check_epub},
}};

}  // namespace

CheckOutcome not_available() {
    return CheckOutcome::fail("not available in this build");
}

std::span<const SelfTestCheckEntry> self_test_checks() {
    return checks;
}

std::expected<std::vector<SelfTestDocument>, std::string> self_test_documents() {
    // An unpacking failure goes on with an empty content, so the reader's message is the one shown.
    auto unpacked = doc::unpack_package(sample_document_file(), doc::self_test_limits);
    const base::json::Value empty;
    const doc_format::ChunkMap no_chunks;
    BASE_TRY_INTO(sample, doc_format::read_content(unpacked ? unpacked->contents.document : empty,
                                                   unpacked ? unpacked->contents.chunks : no_chunks));
    std::vector<SelfTestDocument> documents;
    documents.push_back({"sample", std::move(*sample)});
    for (std::size_t index = 0; index < layout::samples::kSampleCount; ++index)
        documents.push_back(
            {std::string(layout::samples::sample_ids[index]), layout::samples::build_sample_document(index)});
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

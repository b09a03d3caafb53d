#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc_format/document_state.hpp"

namespace shell {

// What one check found: passed, or failed with a message.
struct CheckOutcome {
    bool passed = false;
    std::string message;

    static CheckOutcome pass() { return {true, {}}; }
    static CheckOutcome fail(std::string message) { return {false, std::move(message)}; }
};

// The outcome of a check whose subsystem this build does not have yet.
CheckOutcome not_available();

// One document of the self-test, under the name its lines carry; none while this build cannot make
// it, and then each of its checks says so.
struct SelfTestDocument {
    std::string name;
    std::optional<doc_format::DocumentState> state;
};

using SelfTestCheck = CheckOutcome (*)(const SelfTestDocument&);

struct SelfTestCheckEntry {
    std::string_view label;
    SelfTestCheck run;
};

// The four checks, in the order their lines are printed.
std::span<const SelfTestCheckEntry> self_test_checks();

// The built-in sample, then the seven templates; or the message of a sample that cannot be read.
std::expected<std::vector<SelfTestDocument>, std::string> self_test_documents();

// "ok   {name}: {label}" or "FAIL {name}: {label}: {message}", with its line feed.
std::string self_test_line(std::string_view name, std::string_view label, const CheckOutcome& outcome);

// Runs every check of every document, handing each document's lines to `print` once its checks
// ran. 0 when every check passed, else 1; an unreadable sample prints only "FAIL sample: {}".
template <typename Print>
int run_self_test_on(const std::expected<std::vector<SelfTestDocument>, std::string>& documents,
                     std::span<const SelfTestCheckEntry> checks, Print&& print) {
    if (!documents) {
        print("FAIL sample: " + documents.error() + "\n");
        return 1;
    }
    bool failed = false;
    for (const SelfTestDocument& document : *documents) {
        std::string lines;
        for (const SelfTestCheckEntry& check : checks) {
            const CheckOutcome outcome = check.run(document);
            failed = failed || !outcome.passed;
            lines += self_test_line(document.name, check.label, outcome);
        }
        print(lines);
    }
    return failed ? 1 : 0;
}

// The "--self-test" mode: every line on standard output; the exit status.
int run_self_test();

}  // namespace shell

#include "shell/self_test_outcomes.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace shell {
namespace {

// Non-overlapping occurrences. Counting in the raw bytes finds what a lossy UTF-8 reading would:
// replacing invalid sequences never touches ASCII bytes.
std::size_t count_occurrences(std::string_view text, std::string_view pattern) {
    std::size_t count = 0;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + pattern.size())) {
        ++count;
    }
    return count;
}

}  // namespace

CheckOutcome pdf_check_outcome(std::string_view pdf, bool has_stories) {
    if (pdf.size() < 4 || !pdf.starts_with("%PDF")) return CheckOutcome::fail("not a PDF");
    if (!has_stories) return CheckOutcome::pass();
    const std::size_t descriptors = count_occurrences(pdf, "/Type /FontDescriptor");
    const std::size_t font_files = count_occurrences(pdf, "/FontFile");
    if (descriptors == 0 || font_files < descriptors) return CheckOutcome::fail("fonts left out");
    return CheckOutcome::pass();
}

CheckOutcome idml_check_outcome(std::size_t pages, std::size_t pages_back, std::span<const std::string> texts,
                                std::span<const std::string> texts_back) {
    if (pages != pages_back)
        return CheckOutcome::fail(fmt::format("{} pages came back as {}", pages, pages_back));
    if (!std::ranges::equal(texts, texts_back)) return CheckOutcome::fail("the text changed");
    return CheckOutcome::pass();
}

CheckOutcome epub_check_outcome(std::string_view epub) {
    if (epub.size() < 2 || !epub.starts_with("PK")) return CheckOutcome::fail("not a zip");
    return CheckOutcome::pass();
}

}  // namespace shell

#include "pdf_engine/export_check.hpp"

namespace pdf_engine {

namespace {

std::size_t count_occurrences(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace

std::optional<std::string> check_exported_pdf(std::string_view bytes, bool has_stories) {
    if (bytes.size() < 4 || !bytes.starts_with("%PDF")) return "not a PDF";
    if (!has_stories) return std::nullopt;
    // Replacing invalid UTF-8 cannot make or break these ASCII keys, so the raw bytes are counted.
    const std::size_t descriptors = count_occurrences(bytes, "/Type /FontDescriptor");
    const std::size_t files = count_occurrences(bytes, "/FontFile");
    if (descriptors == 0 || files < descriptors) return "fonts left out";
    return std::nullopt;
}

}  // namespace pdf_engine

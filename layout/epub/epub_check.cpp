#include "layout/epub/epub_check.hpp"

#include "layout/epub/epub_writer.hpp"

namespace layout::epub {

std::expected<std::vector<std::byte>, std::string> check_epub_export(const layout::model::Document& document,
                                                                     const PageTargets& pages,
                                                                     const compose::CompositionJob& job) {
    auto bytes = write_epub(document, {"Self-test", "2026-01-01T00:00:00Z", job}, pages);
    if (!bytes) return std::unexpected("the e-book could not be written: " + bytes.error());
    if (bytes->size() < 2 || (*bytes)[0] != std::byte{'P'} || (*bytes)[1] != std::byte{'K'}) {
        return std::unexpected(std::string("not a zip"));
    }
    return bytes;
}

}  // namespace layout::epub

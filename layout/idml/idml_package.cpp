#include "layout/idml/idml_package.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace layout::idml {

std::expected<IdmlPackage, IdmlError> IdmlPackage::open(std::vector<std::byte> bytes) {
    if (bytes.size() > kMaxPackageBytes) return std::unexpected(IdmlError::TooLarge);
    auto zip = archive::ZipReader::open_bytes(std::move(bytes));
    if (!zip) return std::unexpected(IdmlError::NotIdml);
    if (zip->entries().size() > kMaxEntries) return std::unexpected(IdmlError::TooLarge);
    return IdmlPackage(std::move(*zip));
}

std::expected<std::optional<std::string>, IdmlError> IdmlPackage::read_part(std::string_view path) {
    const archive::Entry* entry = zip_.find(path);
    if (!entry) return std::optional<std::string>();
    const std::uint64_t packed = std::max<std::uint64_t>(entry->packed_size, 1);
    if (entry->size > kMaxPartBytes || entry->size / kMaxRatio > packed ||
        (entry->size / kMaxRatio == packed && entry->size % kMaxRatio != 0)) {
        return std::unexpected(IdmlError::TooLarge);
    }
    // One byte beyond the declared size shows an entry that inflates to more than it declares.
    std::string raw(static_cast<std::size_t>(entry->size) + 1, '\0');
    auto read = zip_.read(*entry, std::as_writable_bytes(std::span(raw.data(), raw.size())));
    if (!read) return std::unexpected(IdmlError::NotIdml);
    if (!read->whole || read->size != entry->size) return std::unexpected(IdmlError::NotIdml);
    raw.resize(read->size);
    total_bytes_ += raw.size();
    if (total_bytes_ > kMaxTotalBytes) return std::unexpected(IdmlError::TooLarge);
    total_markup_ += static_cast<std::uint64_t>(
        std::count_if(raw.begin(), raw.end(), [](char c) { return c == '<' || c == '='; }));
    if (total_markup_ > kMaxTotalMarkup) return std::unexpected(IdmlError::TooLarge);
    if (base::utf8::is_valid(raw)) return std::optional<std::string>(std::move(raw));
    return std::optional<std::string>(base::utf8::sanitize(raw));
}

}  // namespace layout::idml

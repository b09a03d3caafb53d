#include "archive/declared_count.hpp"

#include "archive/zip_format.hpp"

#include <algorithm>

namespace archive {

using namespace zip_format;

std::optional<std::uint64_t> declared_entry_count(std::span<const std::byte> bytes) {
    const std::size_t n = bytes.size();
    if (n < 4) return std::nullopt;
    const std::size_t lowest = n - std::min<std::size_t>(n, end_record_size + max_comment);
    std::size_t at = n - 4;
    for (;; --at) {
        if (load32(bytes.data() + at) == end_signature) break;
        if (at == lowest) return std::nullopt;
    }
    if (n - at < 12) return std::nullopt;
    const std::uint16_t count = load16(bytes.data() + at + 10);
    if (count != max16) return count;

    if (at < zip64_locator_size) return std::nullopt;
    const std::uint64_t record = load64(bytes.data() + at - 12);
    if (record > n || n - record < 40 || load32(bytes.data() + record) != zip64_end_signature) {
        return std::nullopt;
    }
    return load64(bytes.data() + record + 32);
}

}  // namespace archive

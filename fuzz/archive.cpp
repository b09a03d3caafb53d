// Opens any bytes as a ZIP archive and reads every entry within a bound, as the format readers do.
#include "archive/declared_count.hpp"
#include "archive/zip_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    (void)archive::declared_entry_count(bytes);

    auto reader = archive::ZipReader::open_memory(bytes);
    if (!reader) {
        (void)reader.error().to_string();
        return 0;
    }
    std::vector<std::byte> out;
    std::size_t entries = 0;
    for (const archive::Entry& entry : reader->entries()) {
        if (++entries > 2000) break;
        if (reader->find(entry.name) == nullptr) std::abort();
        // Within declared + 1, as the readers do, but never more than 4 MiB per entry.
        const std::size_t bound = static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 4u << 20)) + 1;
        out.resize(bound);
        const auto read = reader->read(entry, out);
        if (read) {
            if (read->size > bound) std::abort();
        } else {
            (void)read.error().to_string();
        }
    }
    return 0;
}

// Opens any bytes as a document file within the self-test's limits; what opens must save and open again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "archive/zip_writer.hpp"
#include "doc/open_error.hpp"
#include "doc/package_container.hpp"
#include "doc/package_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    auto read = doc::unpack_package(bytes, doc::self_test_limits);
    if (!read) {
        (void)doc::refusal_log_line(read.error());
        (void)read.error().debug_string();
        return 0;
    }
    archive::MemorySink sink;
    if (!doc::write_package_container(sink, read->contents, 0)) std::abort();
    auto again = doc::unpack_package(sink.bytes(), doc::self_test_limits);
    // Within the limits still, unless writing back grew the manifest or an entry past them.
    if (!again && again.error().get<doc::ProjectFileError::Limit>() == nullptr) std::abort();
    return 0;
}

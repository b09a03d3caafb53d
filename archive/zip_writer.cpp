#include "archive/zip_writer.hpp"
#include "base/utf8.hpp"

#include "archive/compressors.hpp"
#include "archive/entry.hpp"
#include "archive/name_text.hpp"
#include "archive/zip_format.hpp"

#include <fmt/format.h>
#include <libdeflate.h>
#include "base/fatal.hpp"
#include "base/parallel_each.hpp"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace archive {
namespace {

using namespace zip_format;

constexpr std::uint16_t made_by_unix = 3 << 8;
constexpr std::uint16_t version_stored = 10;
constexpr std::uint16_t version_deflate = 20;
constexpr std::uint16_t version_zip64 = 45;
constexpr std::uint16_t version_zstd = 63;
constexpr std::uint32_t regular_file = 0100000;
constexpr std::size_t fd_buffer_size = 256 << 10;

std::span<const std::byte> as_bytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

bool is_utf8_beyond_ascii(std::string_view text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && base::utf8::is_valid(text);
}

}  // namespace

std::expected<void, Error> MemorySink::write(std::span<const std::byte> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
}

std::expected<void, Error> FdSink::write_all(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(
                Error::io(fmt::format("cannot write the archive: {}", std::strerror(errno))));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(done));
    }
    return {};
}

std::expected<void, Error> FdSink::write(std::span<const std::byte> bytes) {
    // Headers are small: gather them so that a many-entry archive costs few system calls.
    if (buffer_.size() + bytes.size() <= fd_buffer_size) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return {};
    }
    if (auto flushed = flush(); !flushed) return flushed;
    if (bytes.size() <= fd_buffer_size) {
        buffer_.assign(bytes.begin(), bytes.end());
        return {};
    }
    return write_all(bytes);
}

std::expected<void, Error> FdSink::flush() {
    auto written = write_all(buffer_);
    buffer_.clear();
    return written;
}

ZipWriter::ZipWriter(Sink& sink) : sink_(sink), compressors_(std::make_unique<Compressors>()) {}

ZipWriter::~ZipWriter() = default;

std::expected<void, Error> ZipWriter::fail(Error error) {
    failure_ = error;
    return std::unexpected(std::move(error));
}

std::expected<void, Error> ZipWriter::emit(std::span<const std::byte> bytes) {
    if (auto written = sink_.write(bytes); !written) return fail(written.error());
    offset_ += bytes.size();
    return {};
}

namespace {

struct MethodOf {
    int level = 0;
    std::uint16_t method = method_stored;
    std::uint16_t version = version_stored;
};

MethodOf method_of(const EntryOptions& options) {
    switch (options.compression) {
        case Compression::Stored:
            return {};
        case Compression::Deflate:
            return {options.level.value_or(default_deflate_level), method_deflate, version_deflate};
        case Compression::Zstd:
            return {options.level.value_or(default_zstd_level), method_zstd, version_zstd};
        case Compression::Zopfli:
            return {options.level.value_or(default_zopfli_iterations), method_deflate, version_deflate};
    }
    return {};
}

// Inputs packed together in one window of add_all, so the packed copies held at once stay bounded.
constexpr std::uint64_t batch_window = 64 << 20;

}  // namespace

// An entry of add_all after packing: stored data is not copied.
struct ZipWriter::Packed {
    std::unique_ptr<std::byte[]> owned;
    std::span<const std::byte> bytes;
    std::uint32_t crc = 0;
    std::optional<Error> failure;
};

std::expected<void, Error> ZipWriter::add(std::string_view name, std::span<const std::byte> data,
                                          const EntryOptions& options) {
    if (finished_) base::fatal("zip writer: an entry was added after finish");
    if (failure_) return std::unexpected(*failure_);
    auto packed = compressors_->pack(options.compression, method_of(options).level, data, name);
    if (!packed) return fail(packed.error());
    return emit_entry(name, data, *packed, libdeflate_crc32(0, data.data(), data.size()), options);
}

std::expected<void, Error> ZipWriter::add_all(std::span<const EntryInput> entries) {
    if (finished_) base::fatal("zip writer: an entry was added after finish");
    while (!entries.empty()) {
        if (failure_) return std::unexpected(*failure_);
        std::size_t count = 0;
        std::uint64_t total = 0;
        while (count < entries.size() && (count == 0 || total + entries[count].data.size() <= batch_window))
            total += entries[count++].data.size();
        const auto window = entries.first(count);
        entries = entries.subspan(count);

        const std::size_t workers = base::parallel_workers(window.size(), total);
        if (workers <= 1) {
            for (const EntryInput& entry : window)
                if (auto added = add(entry.name, entry.data, entry.options); !added) return added;
            continue;
        }
        std::vector<Packed> packed(window.size());
        std::vector<std::unique_ptr<Compressors>> compressors(workers);
        base::for_each_index(window.size(), total, [&](std::size_t i, std::size_t worker) {
            const EntryInput& entry = window[i];
            if (!compressors[worker]) compressors[worker] = std::make_unique<Compressors>();
            auto bytes = compressors[worker]->pack(entry.options.compression, method_of(entry.options).level,
                                                   entry.data, entry.name);
            Packed& out = packed[i];
            out.crc = libdeflate_crc32(0, entry.data.data(), entry.data.size());
            if (!bytes) {
                out.failure = bytes.error();
            } else if (bytes->data() == entry.data.data()) {
                out.bytes = entry.data;
            } else {
                out.owned = std::make_unique_for_overwrite<std::byte[]>(bytes->size());
                std::copy(bytes->begin(), bytes->end(), out.owned.get());
                out.bytes = {out.owned.get(), bytes->size()};
            }
        });
        for (std::size_t i = 0; i < window.size(); ++i) {
            if (packed[i].failure) return fail(*packed[i].failure);
            const EntryInput& entry = window[i];
            if (auto added =
                    emit_entry(entry.name, entry.data, packed[i].bytes, packed[i].crc, entry.options);
                !added)
                return added;
        }
    }
    return failure_ ? std::expected<void, Error>(std::unexpected(*failure_)) : std::expected<void, Error>();
}

std::expected<void, Error> ZipWriter::emit_entry(std::string_view name, std::span<const std::byte> data,
                                                 std::span<const std::byte> packed, std::uint32_t crc,
                                                 const EntryOptions& options) {
    if (name.size() > max16) return fail(Error::name_too_long(std::string(name)));
    const MethodOf method = method_of(options);

    Written entry;
    entry.name = std::string(name);
    entry.method = method.method;
    // A name beyond ASCII is marked as UTF-8 so that other readers do not take it for code page 437.
    entry.flags = is_utf8_beyond_ascii(name) ? flag_utf8 : 0;
    entry.time = options.dos_time;
    entry.date = options.dos_date;
    entry.mode = options.unix_mode;
    entry.crc32 = crc;
    entry.packed_size = packed.size();
    entry.size = data.size();
    entry.offset = offset_;

    const bool zip64_sizes = entry.size >= max32 || entry.packed_size >= max32;
    entry.version = zip64_sizes ? std::max(method.version, version_zip64) : method.version;

    header_.clear();
    HeaderBuilder h(header_);
    h.u32(local_signature)
        .u16(entry.version)
        .u16(entry.flags)
        .u16(entry.method)
        .u16(entry.time)
        .u16(entry.date);
    h.u32(entry.crc32);
    if (zip64_sizes) {
        h.u32(max32).u32(max32).u16(name.size()).u16(4 + 16).bytes(as_bytes(name));
        h.u16(zip64_extra_id).u16(16).u64(entry.size).u64(entry.packed_size);
    } else {
        h.u32(entry.packed_size).u32(entry.size).u16(name.size()).u16(0).bytes(as_bytes(name));
    }
    if (auto written = emit(header_); !written) return written;
    if (auto written = emit(packed); !written) return written;
    written_.push_back(std::move(entry));
    return {};
}

std::expected<void, Error> ZipWriter::write_directory() {
    const std::uint64_t directory_offset = offset_;
    for (const Written& e : written_) {
        const bool big_size = e.size >= max32;
        const bool big_packed = e.packed_size >= max32;
        const bool big_offset = e.offset >= max32;
        const std::size_t zip64_length = 8 * (big_size + big_packed + big_offset);
        const std::uint16_t version = zip64_length > 0 ? std::max(e.version, version_zip64) : e.version;

        header_.clear();
        HeaderBuilder h(header_);
        h.u32(central_signature).u16(made_by_unix | version).u16(version).u16(e.flags).u16(e.method);
        h.u16(e.time).u16(e.date).u32(e.crc32);
        h.u32(big_packed ? max32 : e.packed_size).u32(big_size ? max32 : e.size);
        h.u16(e.name.size()).u16(zip64_length > 0 ? 4 + zip64_length : 0).u16(0);
        h.u16(0).u16(0).u32(static_cast<std::uint64_t>(regular_file | e.mode) << 16);
        h.u32(big_offset ? max32 : e.offset).bytes(as_bytes(e.name));
        if (zip64_length > 0) {
            h.u16(zip64_extra_id).u16(zip64_length);
            if (big_size) h.u64(e.size);
            if (big_packed) h.u64(e.packed_size);
            if (big_offset) h.u64(e.offset);
        }
        if (auto written = emit(header_); !written) return written;
    }
    const std::uint64_t directory_size = offset_ - directory_offset;
    const std::uint64_t count = written_.size();
    const bool zip64 = count >= max16 || directory_offset >= max32 || directory_size >= max32;

    header_.clear();
    HeaderBuilder h(header_);
    if (zip64) {
        const std::uint64_t record_offset = offset_;
        h.u32(zip64_end_signature).u64(zip64_end_record_size - 12).u16(made_by_unix | version_zip64);
        h.u16(version_zip64).u32(0).u32(0).u64(count).u64(count).u64(directory_size).u64(directory_offset);
        h.u32(zip64_locator_signature).u32(0).u64(record_offset).u32(1);
    }
    const std::uint64_t count16 = std::min<std::uint64_t>(count, max16);
    h.u32(end_signature).u16(0).u16(0).u16(count16).u16(count16);
    h.u32(std::min<std::uint64_t>(directory_size, max32))
        .u32(std::min<std::uint64_t>(directory_offset, max32));
    h.u16(0);
    return emit(header_);
}

std::expected<void, Error> ZipWriter::finish() {
    if (finished_) base::fatal("zip writer: finish was called twice");
    if (failure_) return std::unexpected(*failure_);
    finished_ = true;
    if (auto written = write_directory(); !written) return written;
    if (auto flushed = sink_.flush(); !flushed) return fail(flushed.error());
    return {};
}

}  // namespace archive

#include "archive/zip_reader.hpp"

#include "archive/decoders.hpp"
#include "archive/name_text.hpp"
#include "archive/packed_input.hpp"
#include "archive/zip_format.hpp"
#include "base/try.hpp"

#include <fmt/format.h>
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <utility>

namespace archive {
namespace {

using namespace zip_format;

struct DirectoryPlace {
    std::uint64_t count = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t end = 0;  // the directory must end at or before this offset
};

// Bytes at [offset, offset + length) of the source, as a view or copied into `buffer`.
std::expected<const std::byte*, Error> bytes_at(const Source& source, std::uint64_t offset,
                                                std::size_t length, std::vector<std::byte>& buffer) {
    if (source.view() != nullptr) return source.view() + offset;
    buffer.resize(length);
    BASE_TRY(source.read(offset, buffer));
    return buffer.data();
}

std::expected<DirectoryPlace, Error> find_directory(const Source& source) {
    const std::uint64_t n = source.size();
    if (n < end_record_size) return std::unexpected(Error::no_archive("no end of central directory record"));
    const std::uint64_t tail_length = std::min<std::uint64_t>(n, end_record_size + max_comment);
    const std::uint64_t tail_start = n - tail_length;
    std::vector<std::byte> buffer;
    BASE_TRY_INTO(tail, bytes_at(source, tail_start, static_cast<std::size_t>(tail_length), buffer));

    // The record nearest the end of the file whose comment fits in what follows it.
    std::uint64_t record = n;
    for (std::uint64_t i = tail_length - end_record_size + 1; i-- > 0;) {
        const std::byte* p = *tail + i;
        if (load32(p) != end_signature) continue;
        if (i + end_record_size + load16(p + 20) <= tail_length) {
            record = tail_start + i;
            break;
        }
    }
    if (record == n) return std::unexpected(Error::no_archive("no end of central directory record"));

    const std::byte* e = *tail + (record - tail_start);
    const std::uint16_t disk = load16(e + 4);
    const std::uint16_t directory_disk = load16(e + 6);
    DirectoryPlace place{load16(e + 10), load32(e + 16), load32(e + 12), record};
    const bool needs_zip64 = place.count == max16 || place.offset == max32 || place.size == max32;

    // A ZIP64 locator sits right before the end record.
    bool zip64 = false;
    if (record >= zip64_locator_size) {
        std::array<std::byte, zip64_locator_size> locator{};
        BASE_TRY(source.read(record - zip64_locator_size, locator));
        if (load32(locator.data()) == zip64_locator_signature) {
            const std::uint64_t at = load64(locator.data() + 8);
            const std::uint64_t limit = record - zip64_locator_size;
            std::array<std::byte, zip64_end_record_size> z{};
            if (at <= limit && limit - at >= zip64_end_record_size) {
                BASE_TRY(source.read(at, z));
                if (load32(z.data()) == zip64_end_signature) {
                    if (load32(z.data() + 16) != 0 || load32(z.data() + 20) != 0) {
                        return std::unexpected(
                            Error::no_archive("archives split over several disks are not read"));
                    }
                    place = {load64(z.data() + 32), load64(z.data() + 48), load64(z.data() + 40), at};
                    zip64 = true;
                }
            }
        }
    }
    if (needs_zip64 && !zip64)
        return std::unexpected(Error::no_archive("the zip64 end record is missing or damaged"));
    if (!zip64 && (disk != 0 || directory_disk != 0)) {
        return std::unexpected(Error::no_archive("archives split over several disks are not read"));
    }
    if (place.offset > place.end || place.size > place.end - place.offset) {
        return std::unexpected(Error::no_archive("the central directory lies outside the file"));
    }
    if (place.count > place.size / central_header_size) {
        return std::unexpected(Error::no_archive("the central directory is truncated"));
    }
    return place;
}

// Applies the ZIP64 extra field: each value that the fixed header marks as too large follows, in order.
bool apply_zip64_extra(std::span<const std::byte> extra, Entry& entry, bool size_marked, bool packed_marked,
                       bool offset_marked) {
    if (!size_marked && !packed_marked && !offset_marked) return true;
    std::size_t pos = 0;
    while (extra.size() - pos >= 4) {
        const std::uint16_t id = load16(extra.data() + pos);
        const std::uint16_t length = load16(extra.data() + pos + 2);
        pos += 4;
        if (length > extra.size() - pos) return false;
        if (id == zip64_extra_id) {
            const std::byte* p = extra.data() + pos;
            std::size_t left = length;
            auto take = [&](std::uint64_t& value) {
                if (left < 8) return false;
                value = load64(p);
                p += 8;
                left -= 8;
                return true;
            };
            if (size_marked && !take(entry.size)) return false;
            if (packed_marked && !take(entry.packed_size)) return false;
            if (offset_marked && !take(entry.local_offset)) return false;
            return true;
        }
        pos += length;
    }
    return false;
}

std::expected<std::vector<Entry>, Error> read_directory(const Source& source, const DirectoryPlace& place) {
    std::vector<std::byte> buffer;
    BASE_TRY_INTO(directory, bytes_at(source, place.offset, static_cast<std::size_t>(place.size), buffer));
    const std::byte* d = *directory;

    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(place.count));
    std::uint64_t pos = 0;
    for (std::uint64_t i = 0; i < place.count; ++i) {
        if (place.size - pos < central_header_size) {
            return std::unexpected(Error::no_archive("the central directory is truncated"));
        }
        const std::byte* h = d + pos;
        if (load32(h) != central_signature) {
            return std::unexpected(
                Error::no_archive(fmt::format("bad central directory header at entry {}", i)));
        }
        const std::size_t name_length = load16(h + 28);
        const std::size_t extra_length = load16(h + 30);
        const std::size_t comment_length = load16(h + 32);
        const std::uint64_t record_length = central_header_size + name_length + extra_length + comment_length;
        if (place.size - pos < record_length) {
            return std::unexpected(Error::no_archive("the central directory is truncated"));
        }
        Entry entry;
        entry.flags = load16(h + 8);
        entry.method = load16(h + 10);
        entry.crc32 = load32(h + 16);
        entry.packed_size = load32(h + 20);
        entry.size = load32(h + 24);
        entry.local_offset = load32(h + 42);
        entry.raw_name.assign(reinterpret_cast<const char*>(h + central_header_size), name_length);
        entry.name = entry_name_text(entry.raw_name);
        const std::span<const std::byte> extra(h + central_header_size + name_length, extra_length);
        if (!apply_zip64_extra(extra, entry, entry.size == max32, entry.packed_size == max32,
                               entry.local_offset == max32)) {
            return std::unexpected(Error::no_archive(fmt::format("bad zip64 field for {}", entry.name)));
        }
        entries.push_back(std::move(entry));
        pos += record_length;
    }
    return entries;
}

// Each entry's data must end before the next local header (or the directory), so entries can never
// share or overlap their data: that is how crafted archives multiply a small file into a huge output.
void set_data_limits(std::vector<Entry>& entries, std::uint64_t directory_offset) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(entries[a].local_offset, a) < std::pair(entries[b].local_offset, b);
    });
    std::uint64_t limit = directory_offset;
    for (std::size_t k = order.size(); k-- > 0;) {
        Entry& entry = entries[order[k]];
        const auto same_place = [&](std::size_t other) {
            return entries[order[other]].local_offset == entry.local_offset;
        };
        const bool shared = (k + 1 < order.size() && same_place(k + 1)) || (k > 0 && same_place(k - 1));
        // A limit at or before the header itself marks the entry as unreadable.
        entry.data_limit = shared ? entry.local_offset : limit;
        limit = std::min(limit, entry.local_offset);
    }
}

bool local_value_fits(std::uint64_t local, std::uint64_t central, bool descriptor) {
    return local == central || local == max32 || (descriptor && local == 0);
}

}  // namespace

std::expected<ZipReader, Error> ZipReader::open_file(const std::filesystem::path& path) {
    BASE_TRY_INTO(source, Source::file(path));
    return open(std::move(*source));
}

std::expected<ZipReader, Error> ZipReader::open_opened(base::RegularFile file, std::string path) {
    return open(Source::opened(std::move(file), std::move(path)));
}

std::expected<ZipReader, Error> ZipReader::open_memory(std::span<const std::byte> bytes) {
    return open(Source::borrowed(bytes));
}

std::expected<ZipReader, Error> ZipReader::open_bytes(std::vector<std::byte> bytes) {
    return open(Source::owned(std::move(bytes)));
}

std::expected<ZipReader, Error> ZipReader::open(Source source) {
    BASE_TRY_INTO(place, find_directory(source));
    BASE_TRY_INTO(entries, read_directory(source, *place));
    set_data_limits(*entries, place->offset);

    ZipReader reader;
    reader.source_ = std::move(source);
    reader.entries_ = std::move(*entries);
    reader.by_name_.reserve(reader.entries_.size());
    for (std::size_t i = 0; i < reader.entries_.size(); ++i) {
        reader.by_name_.emplace(reader.entries_[i].name, i);
    }
    return reader;
}

const Entry* ZipReader::find(std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &entries_[it->second];
}

std::expected<std::uint64_t, Error> ZipReader::data_offset(const Entry& entry) const {
    if (entry.encrypted()) return std::unexpected(Error::encrypted(entry.name));
    auto damaged = [&](std::string detail) {
        return std::unexpected(Error::damaged_header(entry.name, std::move(detail)));
    };

    if (entry.data_limit <= entry.local_offset || entry.data_limit - entry.local_offset < local_header_size) {
        return damaged("it overlaps another entry or the directory");
    }
    std::array<std::byte, local_header_size> h{};
    BASE_TRY(source_.read(entry.local_offset, h));
    if (load32(h.data()) != local_signature) return damaged("bad signature");

    const std::uint16_t flags = load16(h.data() + 6);
    const std::size_t name_length = load16(h.data() + 26);
    const std::size_t extra_length = load16(h.data() + 28);
    const std::uint64_t start = entry.local_offset + local_header_size + name_length + extra_length;
    if (start > entry.data_limit || entry.packed_size > entry.data_limit - start) {
        return damaged("its data overlaps the next entry or the directory");
    }
    if (load16(h.data() + 8) != entry.method) return damaged("the method differs from the directory");
    if (name_length != entry.raw_name.size()) return damaged("the name differs from the directory");
    if (name_length > 0) {
        std::string name(name_length, '\0');
        auto bytes = std::as_writable_bytes(std::span(name));
        BASE_TRY(source_.read(entry.local_offset + local_header_size, bytes));
        if (name != entry.raw_name) return damaged("the name differs from the directory");
    }
    // Entries written with a data descriptor may carry zeros here; the directory holds the values.
    const bool descriptor = ((flags | entry.flags) & flag_data_descriptor) != 0;
    if (!local_value_fits(load32(h.data() + 14), entry.crc32, descriptor) ||
        !local_value_fits(load32(h.data() + 18), entry.packed_size, descriptor) ||
        !local_value_fits(load32(h.data() + 22), entry.size, descriptor)) {
        return damaged("sizes or crc-32 differ from the directory");
    }
    return start;
}

std::expected<EntryRead, Error> ZipReader::read(const Entry& entry, std::span<std::byte> out) const {
    BASE_TRY_INTO(start, data_offset(entry));
    PackedInput input(source_, *start, entry.packed_size);

    std::expected<Decoded, Error> decoded;
    switch (entry.method) {
        case method_stored:
            decoded = copy_stored(input, out, entry.name);
            break;
        case method_deflate:
            decoded = inflate_into(input, out, entry.name);
            break;
        case method_zstd:
            decoded = unzstd_into(input, out, entry.name);
            break;
        default:
            return std::unexpected(Error::unsupported_method(entry.name, entry.method));
    }
    if (!decoded) return std::unexpected(decoded.error());
    if (decoded->whole && libdeflate_crc32(0, out.data(), decoded->size) != entry.crc32) {
        return std::unexpected(Error::data_error(entry.name, "crc-32 mismatch"));
    }
    return EntryRead{decoded->size, decoded->whole};
}

}  // namespace archive

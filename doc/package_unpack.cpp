#include <algorithm>
#include <limits>
#include <new>
#include <set>

#include <fmt/format.h>

#include "archive/declared_count.hpp"
#include "archive/zip_reader.hpp"
#include "base/allocation.hpp"
#include "base/parallel_each.hpp"
#include "base/regular_file.hpp"
#include "base/try.hpp"
#include "doc/entry_name.hpp"
#include "doc/package_reader.hpp"

namespace doc {

namespace {

using Class = EntryName::Class;

std::uint64_t class_limit(Class cls, const PackageLimits& limits) {
    switch (cls) {
        case Class::Mimetype:
            return mimetype_limit;
        case Class::Manifest:
            return limits.max_manifest;
        case Class::Document:
        case Class::Part:
            return limits.max_document;
        case Class::Chunk:
            return limits.max_chunk;
        case Class::Thumbnail:
            return limits.max_thumbnail;
        case Class::Other:
        case Class::Directory:
            return limits.max_other;
    }
    return 0;
}

// An entry that passed the checks, with the buffer its data goes into.
struct Pending {
    const archive::Entry* entry = nullptr;
    EntryName name;
    UnpackedPackage::Bytes bytes;
};

ProjectFileError too_many(std::uint64_t count) {
    return ProjectFileError::limit(fmt::format("{} entries", count));
}

std::expected<UnpackedPackage, ProjectFileError> unpack_entries(const archive::ZipReader& reader,
                                                                const PackageLimits& limits) {
    const auto entries = reader.entries();
    if (entries.empty()) return std::unexpected(ProjectFileError::not_a_container());
    if (entries.size() > limits.max_entries) return std::unexpected(too_many(entries.size()));

    UnpackedPackage out;
    std::vector<Pending> reads;
    std::set<std::string_view> seen;
    std::uint64_t total = 0;
    bool first = true;
    for (const archive::Entry& entry : entries) {
        if (auto offset = reader.data_offset(entry); !offset)
            return std::unexpected(ProjectFileError::from_zip(offset.error()));
        const std::string& name = entry.name;
        BASE_TRY_INTO(parsed, parse_entry_name(name));
        if (first && (parsed->cls != Class::Mimetype || entry.method != archive::method_stored))
            return std::unexpected(ProjectFileError::not_a_container());
        first = false;
        if (!seen.insert(name).second) return std::unexpected(ProjectFileError::damaged(name + " twice"));
        if (parsed->cls == Class::Directory) continue;

        const std::uint64_t size = entry.size;
        if (size > class_limit(parsed->cls, limits))
            return std::unexpected(
                ProjectFileError::limit(fmt::format("{} unpacks to {} bytes", name, size)));
        if (size > ratio_threshold) {
            const std::uint64_t ratio = size / std::max<std::uint64_t>(entry.packed_size, 1);
            if (ratio > limits.max_ratio)
                return std::unexpected(
                    ProjectFileError::limit(fmt::format("{} is packed {} to 1", name, ratio)));
        }
        total = size > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + size;
        if (total > limits.max_total)
            return std::unexpected(ProjectFileError::limit(fmt::format("{} bytes unpacked", total)));

        Pending pending{&entry, std::move(*parsed), {}};
        reads.push_back(std::move(pending));
    }

    // Entries are read side by side: on a large document the memory and the copying, not the disk, take
    // the time.
    std::vector<std::optional<ProjectFileError>> failures(reads.size());
    base::for_each_index(reads.size(), total, [&](std::size_t i) {
        Pending& pending = reads[i];
        const std::string& name = pending.entry->name;
        // One byte past the declared size shows an entry that unpacks to more than it claims.
        if (!base::allocated(
                [&] { pending.bytes.resize(static_cast<std::size_t>(pending.entry->size) + 1); })) {
            failures[i] = ProjectFileError::limit(name + " does not fit in memory");
            return;
        }
        auto read = reader.read(*pending.entry, std::as_writable_bytes(std::span(pending.bytes)));
        if (!read)
            failures[i] = ProjectFileError::bad_entry(name, read.error().to_string());
        else if (read->size != pending.entry->size)
            failures[i] = ProjectFileError::damaged(name + " is not the size it claims");
        else
            pending.bytes.resize(static_cast<std::size_t>(read->size));
    });
    for (auto& failure : failures)
        if (failure) return std::unexpected(std::move(*failure));

    for (Pending& pending : reads) {
        UnpackedPackage::Bytes& bytes = pending.bytes;
        switch (pending.name.cls) {
            case Class::Mimetype:
                out.mimetype = std::move(bytes);
                break;
            case Class::Manifest:
                out.manifest = std::move(bytes);
                break;
            case Class::Document:
                out.document = std::move(bytes);
                break;
            case Class::Thumbnail:
                out.thumbnail = std::move(bytes);
                break;
            case Class::Part:
                out.parts[pending.name.name] = std::move(bytes);
                break;
            case Class::Chunk:
                out.chunks[pending.name.chunk_id] =
                    doc_format::Chunk{std::move(pending.name.kind),
                                      std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))};
                break;
            case Class::Other:
                out.others[pending.name.name] = std::move(bytes);
                break;
            case Class::Directory:
                break;
        }
    }
    return out;
}

std::expected<VerifiedPackage, ProjectFileError> unpack_from(
    std::expected<archive::ZipReader, archive::Error> reader, const PackageLimits& limits,
    DocumentForm form) {
    if (!reader) return std::unexpected(ProjectFileError::not_a_container());
    BASE_TRY_INTO(unpacked, unpack_entries(*reader, limits));
    return verify_package(std::move(*unpacked), true, form);
}

}  // namespace

std::expected<VerifiedPackage, ProjectFileError> unpack_package(std::span<const std::byte> file,
                                                                const PackageLimits& limits) {
    // Refuse a huge directory by its declared count before reading it.
    if (const auto declared = archive::declared_entry_count(file); declared && *declared > limits.max_entries)
        return std::unexpected(too_many(*declared));
    return unpack_from(archive::ZipReader::open_memory(file), limits, DocumentForm::Tree);
}

std::expected<VerifiedPackage, ProjectFileError> unpack_package_file(const std::filesystem::path& path,
                                                                     const PackageLimits& limits,
                                                                     DocumentForm form) {
    auto file = base::RegularFile::open(path);
    if (!file)
        return std::unexpected(ProjectFileError::io(
            SystemError::from_errno(file.error().code.value(), std::move(file.error().text))));
    return unpack_package_opened(std::move(*file), path.string(), limits, form);
}

std::expected<VerifiedPackage, ProjectFileError> unpack_package_opened(base::RegularFile file,
                                                                       std::string name,
                                                                       const PackageLimits& limits,
                                                                       DocumentForm form) {
    return unpack_from(archive::ZipReader::open_opened(std::move(file), std::move(name)), limits, form);
}

}  // namespace doc

#include "doc/package_container.hpp"

#include <span>
#include <string>
#include <vector>

#include "base/json_write.hpp"
#include "base/try.hpp"
#include "doc/entry_name.hpp"
#include "doc/package_manifest.hpp"

namespace doc {

namespace {

archive::EntryOptions options_for(EntryCompression compression) {
    archive::EntryOptions options;
    switch (compression) {
        case EntryCompression::Stored:
            options.compression = archive::Compression::Stored;
            break;
        case EntryCompression::Deflated:
            options.compression = archive::Compression::Deflate;
            options.level = archive::default_deflate_level;
            break;
        case EntryCompression::Zstd:
            options.compression = archive::Compression::Zstd;
            options.level = archive::default_zstd_level;
            break;
    }
    return options;
}

std::span<const std::byte> bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text));
}
std::span<const std::byte> bytes_of(std::span<const std::uint8_t> bytes) {
    return std::as_bytes(bytes);
}

ProjectFileError zip_failure(const archive::Error& error) {
    // The ZIP writer fails only when writing to the file fails or a compressor runs out of memory.
    return ProjectFileError::io(SystemError::from_errno(EIO, error.to_string()));
}

}  // namespace

std::expected<void, ProjectFileError> write_package_container(archive::Sink& sink,
                                                              const PackageContents& contents,
                                                              std::uint64_t now) {
    BASE_TRY_INTO(manifest, build_package_manifest(contents, now));
    const std::string manifest_json = doc_format::write_manifest_pretty(*manifest);
    const std::string document_json = base::json::write_compact(contents.document);

    archive::ZipWriter zip(sink);
    const auto add = [&](std::string_view name, std::span<const std::byte> data,
                         EntryCompression compression) {
        return zip.add(name, data, options_for(compression));
    };
    std::expected<void, archive::Error> done =
        add("mimetype", bytes_of(mimetype_text), EntryCompression::Stored);
    if (done) done = add("manifest.json", bytes_of(manifest_json), EntryCompression::Deflated);
    if (done) done = add("document.json", bytes_of(document_json), EntryCompression::Deflated);
    std::string part_json;
    for (auto part = contents.parts.begin(); done && part != contents.parts.end(); ++part) {
        part_json.clear();
        base::json::write_compact(part->second, part_json);
        done = add(part_entry_name(part->first), bytes_of(part_json), EntryCompression::Deflated);
    }
    // Chunks are packed side by side: a document of many compressed chunks saves in a fraction of the time.
    std::vector<std::string> chunk_names;
    chunk_names.reserve(contents.chunks.size());
    std::vector<archive::EntryInput> chunk_entries;
    chunk_entries.reserve(contents.chunks.size());
    for (const auto& [id, chunk] : contents.chunks) {
        const std::span<const std::uint8_t> data =
            chunk.bytes ? std::span<const std::uint8_t>(*chunk.bytes) : std::span<const std::uint8_t>();
        chunk_names.push_back(chunk_entry_name(id, chunk.kind));
        chunk_entries.push_back(
            {chunk_names.back(), bytes_of(data), options_for(entry_compression(chunk.kind, data.size()))});
    }
    if (done) done = zip.add_all(chunk_entries);
    if (done && contents.thumbnail)
        done = add("thumbnail.png", bytes_of(std::span<const std::uint8_t>(*contents.thumbnail)),
                   EntryCompression::Stored);
    for (auto other = contents.others.begin(); done && other != contents.others.end(); ++other) {
        // A name that has since come to mean something would be read back as that.
        const auto cls = parse_entry_name(other->first);
        if (!cls || cls->cls != EntryName::Class::Other) continue;
        done = add(other->first, bytes_of(std::span<const std::uint8_t>(other->second)),
                   EntryCompression::Deflated);
    }
    if (done) done = zip.finish();
    if (!done) return std::unexpected(zip_failure(done.error()));
    return {};
}

}  // namespace doc

#include "doc/journal_restore.hpp"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <string_view>

#include "base/allocation.hpp"
#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "base/regular_file.hpp"
#include "base/try.hpp"
#include "doc/durable_replace.hpp"
#include "doc/entry_name.hpp"
#include "doc/file_sync.hpp"
#include "doc_format/chunk_id.hpp"
#include "doc_format/read_manifest.hpp"

namespace doc {

namespace {

using Bytes = std::vector<std::uint8_t>;

ProjectFileError bad_state(std::string_view error) {
    return ProjectFileError::damaged("journal state: " + std::string(error));
}

Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

struct StateValues {
    const base::json::Value* manifest = nullptr;
    const base::json::Value* document = nullptr;
    const base::json::Value* parts = nullptr;  // none: no parts
};

std::expected<StateValues, ProjectFileError> state_values(const base::json::Value& root) {
    StateValues values;
    if (root.is_array()) {
        const auto items = root.items();
        if (items.size() < 2 || items.size() > 3)
            return std::unexpected(bad_state("invalid length " + std::to_string(items.size()) +
                                             ", expected an array of 2 or 3 elements"));
        values.manifest = &items[0];
        values.document = &items[1];
        if (items.size() == 3) values.parts = &items[2];
        return values;
    }
    if (!root.is_object()) return std::unexpected(bad_state("invalid type, expected a map"));
    values.manifest = root.find("manifest");
    values.document = root.find("document");
    values.parts = root.find("parts");
    if (values.manifest == nullptr) return std::unexpected(bad_state("missing field `manifest`"));
    if (values.document == nullptr) return std::unexpected(bad_state("missing field `document`"));
    return values;
}

}  // namespace

std::expected<Bytes, ProjectFileError> read_file_bounded(const std::filesystem::path& path,
                                                         std::uint64_t limit) {
    // Regular files only, opened without waiting: a pipe left at a record's name would hold the start
    // that gathers the recovery folders.
    auto file = base::RegularFile::open(path);
    if (!file)
        return std::unexpected(
            ProjectFileError::io(system_error("cannot open", path, file.error().code.value())));
    const int fd = file->fd();
    const std::uint64_t size = file->size();
    if (size > limit)
        return std::unexpected(
            ProjectFileError::limit(path.string() + " is " + std::to_string(size) + " bytes"));
    Bytes bytes;
    if (!base::allocated([&] { bytes.reserve(static_cast<std::size_t>(size)); }))
        return std::unexpected(ProjectFileError::limit("does not fit in memory"));
    // One byte past the limit is enough to know that the file grew.
    unsigned char buffer[65536];
    while (bytes.size() <= limit) {
        const std::uint64_t room = limit + 1 - bytes.size();
        const ssize_t n =
            ::read(fd, buffer, room < sizeof buffer ? static_cast<std::size_t>(room) : sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(ProjectFileError::io(last_system_error("cannot read", path)));
        if (n == 0) break;
        if (!base::allocated([&] { bytes.insert(bytes.end(), buffer, buffer + n); }))
            return std::unexpected(ProjectFileError::limit("does not fit in memory"));
    }
    if (bytes.size() > limit)
        return std::unexpected(ProjectFileError::limit(path.string() + " grew while read"));
    return bytes;
}

std::expected<VerifiedPackage, ProjectFileError> read_journal(const std::filesystem::path& journal_folder) {
    BASE_TRY_INTO(state_bytes, read_file_bounded(journal_folder / "state.json", journal_state_limit));
    const std::string_view state_text(reinterpret_cast<const char*>(state_bytes->data()),
                                      state_bytes->size());
    auto parsed = base::json::parse(state_text);
    if (!parsed) return std::unexpected(bad_state(parsed.error().to_string()));
    // Our writer never repeats a key; a repeated one anywhere means the file is not what we wrote.
    if (!parsed->duplicates.empty()) {
        const auto& duplicate = parsed->duplicates.front();
        return std::unexpected(bad_state("duplicate field `" + duplicate.key + "` at line " +
                                         std::to_string(duplicate.position.line) + " column " +
                                         std::to_string(duplicate.position.column)));
    }
    BASE_TRY_INTO(values, state_values(parsed->value));
    if (values->parts != nullptr && !values->parts->is_object())
        return std::unexpected(bad_state("invalid type for `parts`, expected a map"));

    auto manifest = doc_format::read_manifest_json(base::json::write_compact(*values->manifest));
    if (!manifest) return std::unexpected(bad_state(manifest.error().to_string()));
    if (manifest->chunks.size() > journal_chunk_count_limit)
        return std::unexpected(ProjectFileError::limit(std::to_string(manifest->chunks.size()) + " chunks"));

    UnpackedPackage unpacked;
    std::string manifest_text;
    doc_format::write_manifest_json(*manifest, manifest_text);
    unpacked.manifest = bytes_of(manifest_text);
    unpacked.document = bytes_of(base::json::write_compact(*values->document));
    if (values->parts != nullptr) {
        for (const auto& member : values->parts->members()) {
            if (!valid_part_name(member.key()))
                return std::unexpected(ProjectFileError::damaged("part name " + std::string(member.key())));
            unpacked.parts.insert_or_assign(std::string(member.key()),
                                            bytes_of(base::json::write_compact(member.value)));
        }
    }

    std::uint64_t total = 0;
    const std::filesystem::path chunks = journal_folder / "chunks";
    for (const auto& [key, info] : manifest->chunks) {
        const auto id = doc_format::parse_chunk_id(key);
        if (!id) return std::unexpected(ProjectFileError::damaged("chunk id " + key));
        // The kind becomes part of a path: only a well-formed one may.
        BASE_TRY_INTO(kind, parse_chunk_kind(info.kind));
        BASE_TRY_INTO(bytes, read_file_bounded(chunks / (key + "." + *kind), journal_chunk_limit));
        total = bytes->size() > UINT64_MAX - total ? UINT64_MAX : total + bytes->size();
        if (total > journal_chunks_total_limit)
            return std::unexpected(ProjectFileError::limit(std::to_string(total) + " bytes of chunks"));
        unpacked.chunks.insert_or_assign(
            *id, doc_format::Chunk{*kind, std::make_shared<const Bytes>(std::move(*bytes))});
    }
    return verify_package(std::move(unpacked), false);
}

}  // namespace doc

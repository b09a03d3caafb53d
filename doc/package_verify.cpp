#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/json_parse.hpp"
#include "base/parallel_each.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "doc/package_reader.hpp"
#include "doc_format/read_manifest.hpp"

namespace doc {

namespace {

constexpr std::string_view mimetype_prefix = "application/x-suite-";
constexpr std::string_view mimetype_suffix = "+zip";

std::string_view text_of(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::expected<void, ProjectFileError> check_mimetype(
    const std::optional<std::vector<std::uint8_t>>& mimetype) {
    if (!mimetype) return std::unexpected(ProjectFileError::not_a_container());
    const std::string_view text = text_of(*mimetype);
    if (!base::utf8::is_valid(text) || text.size() < mimetype_prefix.size() + mimetype_suffix.size() ||
        !text.starts_with(mimetype_prefix) || !text.ends_with(mimetype_suffix))
        return std::unexpected(ProjectFileError::not_a_container());
    const std::string_view tag =
        text.substr(mimetype_prefix.size(), text.size() - mimetype_prefix.size() - mimetype_suffix.size());
    if (tag != doc_format::package_format)
        return std::unexpected(ProjectFileError::wrong_format(std::string(tag)));
    return {};
}

std::expected<base::json::Value, std::string> parse_json(const std::vector<std::uint8_t>& bytes) {
    auto parsed = base::json::parse(text_of(bytes));
    if (!parsed) return std::unexpected(parsed.error().to_string());
    return std::move(parsed->value);
}

// A refused chunk kind reads as the store's own error for it, inside the JSON reader's placement.
std::string manifest_error_text(const doc_format::ManifestReadError& error) {
    if (const auto* kind = std::get_if<doc_format::ManifestReadError::Kind>(&error.variant())) {
        const ProjectFileError inner = ProjectFileError::damaged(kind->error.to_string());
        return fmt::format("{} at line {} column {}", inner.to_string(), kind->position.line,
                           kind->position.column);
    }
    return error.to_string();
}

// Whether each chunk's bytes hash to its id. Large amounts are hashed on several threads.
std::vector<bool> chunks_match(const doc_format::ChunkMap& chunks,
                               const std::vector<std::pair<const std::string*, doc_format::ChunkId>>& ids) {
    std::vector<char> matches(ids.size(), 0);
    std::uint64_t total = 0;
    for (const auto& [key, id] : ids) total += chunks.at(id).bytes ? chunks.at(id).bytes->size() : 0;
    const auto hash_one = [&](std::size_t i) {
        const doc_format::Chunk& chunk = chunks.at(ids[i].second);
        const std::span<const std::uint8_t> bytes =
            chunk.bytes ? std::span<const std::uint8_t>(*chunk.bytes) : std::span<const std::uint8_t>();
        matches[i] = doc_format::hash_chunk(bytes) == ids[i].second;
    };
    base::for_each_index(ids.size(), total, hash_one);
    return {matches.begin(), matches.end()};
}

}  // namespace

std::expected<VerifiedPackage, ProjectFileError> verify_package(UnpackedPackage unpacked,
                                                                bool check_mimetype_entry,
                                                                DocumentForm form) {
    if (check_mimetype_entry) {
        BASE_TRY(check_mimetype(unpacked.mimetype));
    }

    if (!unpacked.manifest) return std::unexpected(ProjectFileError::damaged("no manifest"));
    auto read = doc_format::read_manifest_json(text_of(*unpacked.manifest));
    if (!read)
        return std::unexpected(ProjectFileError::damaged("manifest: " + manifest_error_text(read.error())));
    doc_format::PackageManifest manifest = std::move(*read);
    unpacked.manifest.reset();

    if (manifest.format != doc_format::package_format)
        return std::unexpected(ProjectFileError::wrong_format(manifest.format));
    if (manifest.version == 0 || manifest.min_reader == 0 || manifest.min_reader > manifest.version)
        return std::unexpected(ProjectFileError::damaged(
            fmt::format("version {} readable from {}", manifest.version, manifest.min_reader)));
    if (manifest.min_reader > doc_format::format_version)
        return std::unexpected(ProjectFileError::too_new(manifest.min_reader));

    VerifiedPackage out;
    PackageContents& contents = out.contents;
    if (!unpacked.document) return std::unexpected(ProjectFileError::no_document());
    if (form == DocumentForm::Text && manifest.version != 1) {
        out.document_text = std::move(unpacked.document);
    } else {
        auto document = parse_json(*unpacked.document);
        if (!document) return std::unexpected(ProjectFileError::bad_document(document.error()));
        contents.document = std::move(*document);
    }
    unpacked.document.reset();

    for (const auto& [name, info] : manifest.parts) {
        const auto entry = unpacked.parts.find(name);
        if (entry == unpacked.parts.end()) return std::unexpected(ProjectFileError::part_missing(name));
        auto value = parse_json(entry->second);
        if (!value) return std::unexpected(ProjectFileError::bad_part(name, value.error()));
        contents.parts.emplace(name, std::move(*value));
        if (!info.extra.empty()) contents.part_extra.emplace(name, info.extra);
    }

    // Checked in the manifest's order; the digests, the costly part, are computed together afterwards and
    // judged in the same order, so the first fault reported is the first in the manifest.
    std::vector<std::pair<const std::string*, doc_format::ChunkId>> to_hash;
    std::optional<ProjectFileError> later_fault;
    for (const auto& [key, info] : manifest.chunks) {
        const auto id = doc_format::parse_chunk_id(key);
        if (!id) {
            later_fault = ProjectFileError::bad_chunk_id(key);
            break;
        }
        auto node = unpacked.chunks.extract(*id);
        if (node.empty()) {
            later_fault = ProjectFileError::chunk_missing(key);
            break;
        }
        const doc_format::Chunk& chunk = node.mapped();
        const std::uint64_t size = chunk.bytes ? chunk.bytes->size() : 0;
        if (chunk.kind != info.kind || size != info.size) {
            later_fault =
                ProjectFileError::damaged(fmt::format("chunk {} is not what the manifest says", key));
            break;
        }
        contents.chunks.insert(std::move(node));
        if (!info.extra.empty()) contents.chunk_extra.emplace(*id, info.extra);
        to_hash.emplace_back(&key, *id);
    }
    const std::vector<bool> matches = chunks_match(contents.chunks, to_hash);
    for (std::size_t i = 0; i < to_hash.size(); ++i)
        if (!matches[i])
            return std::unexpected(ProjectFileError::damaged(
                fmt::format("chunk {} does not match its content", *to_hash[i].first)));
    if (later_fault) return std::unexpected(std::move(*later_fault));

    if (manifest.version == 1) {
        if (auto migrated = doc_format::migrate_inline_pictures(contents.document, contents.chunks);
            !migrated)
            return std::unexpected(ProjectFileError::migration(1, migrated.error().to_string()));
        std::erase_if(contents.part_extra,
                      [&](const auto& entry) { return !contents.parts.contains(entry.first); });
        std::erase_if(contents.chunk_extra,
                      [&](const auto& entry) { return !contents.chunks.contains(entry.first); });
        out.upgraded = true;
    }

    if (manifest.thumbnail) contents.thumbnail = std::move(unpacked.thumbnail);
    contents.created = manifest.created;
    contents.version = manifest.version;
    contents.min_reader = manifest.min_reader;
    contents.newer = manifest.version > doc_format::format_version;
    contents.extra = manifest.extra;
    contents.others = std::move(unpacked.others);
    out.manifest = std::move(manifest);
    return out;
}

}  // namespace doc

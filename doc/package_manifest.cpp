#include "doc/package_manifest.hpp"

#include <fmt/format.h>

#include "base/json_write.hpp"
#include "doc/entry_name.hpp"

namespace doc {

std::expected<doc_format::PackageManifest, ProjectFileError> build_package_manifest(
    const PackageContents& contents, std::uint64_t now) {
    doc_format::PackageManifest manifest;
    manifest.format = std::string(doc_format::package_format);
    // A newer file keeps its numbers so that a newer reader still sees what it wrote; this version can only
    // promise that format 2 readers read it.
    if (contents.newer && contents.version > doc_format::format_version) {
        manifest.version = contents.version;
        manifest.min_reader = contents.min_reader >= 3 ? contents.min_reader : doc_format::format_version;
    } else {
        manifest.version = doc_format::format_version;
        manifest.min_reader = doc_format::format_version;
    }
    manifest.app_version = std::string(doc_format::app_version);
    manifest.created = contents.created.value_or(now);
    manifest.modified = now;

    std::string json;
    for (const auto& [name, value] : contents.parts) {
        if (!valid_part_name(name))
            return std::unexpected(ProjectFileError::damaged("bad part name " + name));
        json.clear();
        base::json::write_compact(value, json);
        doc_format::PartInfo info{.size = json.size(), .extra = {}};
        if (const auto extra = contents.part_extra.find(name); extra != contents.part_extra.end())
            info.extra = extra->second;
        manifest.parts.emplace(name, std::move(info));
    }
    for (const auto& [id, chunk] : contents.chunks) {
        doc_format::ChunkInfo info{
            .kind = chunk.kind, .size = chunk.bytes ? chunk.bytes->size() : 0, .extra = {}};
        if (const auto extra = contents.chunk_extra.find(id); extra != contents.chunk_extra.end())
            info.extra = extra->second;
        manifest.chunks.emplace(doc_format::chunk_id_hex(id), std::move(info));
    }
    if (contents.thumbnail) manifest.thumbnail = "thumbnail.png";
    manifest.extra = contents.extra;
    return manifest;
}

}  // namespace doc

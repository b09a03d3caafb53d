#include "doc_format/manifest.hpp"

#include <array>
#include <string_view>

#include "base/json_write.hpp"

namespace doc_format {
namespace {

using base::json::Value;

constexpr std::array<std::string_view, 9> manifest_keys = {
    "format", "version", "min_reader", "app_version", "created", "modified", "parts", "chunks", "thumbnail",
};
constexpr std::array<std::string_view, 1> part_keys = {"size"};
constexpr std::array<std::string_view, 2> chunk_keys = {"kind", "size"};

// Members named like the record's own keys are left out, so that the file has no member twice.
template <std::size_t N>
void add_extra(Value& object, const layout::model::Extra& extra, const std::array<std::string_view, N>& own) {
    for (const auto& [name, value] : extra) {
        bool is_own = false;
        for (std::string_view k : own) is_own = is_own || k == name;
        if (!is_own) object.insert(name, value);
    }
}

}  // namespace

Value manifest_to_json(const PackageManifest& manifest) {
    Value root = Value::object(10 + manifest.extra.size());
    root.insert("format", Value(manifest.format));
    root.insert("version", Value(manifest.version));
    root.insert("min_reader", Value(manifest.min_reader));
    root.insert("app_version", Value(manifest.app_version));
    root.insert("created", Value(manifest.created));
    root.insert("modified", Value(manifest.modified));
    Value parts = Value::object(manifest.parts.size());
    for (const auto& [name, part] : manifest.parts) {
        Value info = Value::object(1 + part.extra.size());
        info.insert("size", Value(part.size));
        add_extra(info, part.extra, part_keys);
        parts.insert(name, std::move(info));
    }
    root.insert("parts", std::move(parts));
    Value chunks = Value::object(manifest.chunks.size());
    for (const auto& [id, chunk] : manifest.chunks) {
        Value info = Value::object(2 + chunk.extra.size());
        info.insert("kind", Value(chunk.kind));
        info.insert("size", Value(chunk.size));
        add_extra(info, chunk.extra, chunk_keys);
        chunks.insert(id, std::move(info));
    }
    root.insert("chunks", std::move(chunks));
    if (manifest.thumbnail) root.insert("thumbnail", Value(*manifest.thumbnail));
    add_extra(root, manifest.extra, manifest_keys);
    return root;
}

void write_manifest_json(const PackageManifest& manifest, std::string& out) {
    base::json::write_compact(manifest_to_json(manifest), out);
}

std::string write_manifest_pretty(const PackageManifest& manifest) {
    return base::json::write_pretty(manifest_to_json(manifest));
}

}  // namespace doc_format

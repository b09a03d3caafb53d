#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/json_value.hpp"
#include "layout/model/extra.hpp"

namespace doc_format {

struct PartInfo {
    std::uint64_t size = 0;
    layout::model::Extra extra;
    friend bool operator==(const PartInfo&, const PartInfo&) = default;
};

struct ChunkInfo {
    std::string kind;
    std::uint64_t size = 0;
    layout::model::Extra extra;
    friend bool operator==(const ChunkInfo&, const ChunkInfo&) = default;
};

// The record of "manifest.json", members in the order written.
struct PackageManifest {
    std::string format;
    std::uint32_t version = 0;
    std::uint32_t min_reader = 0;
    std::string app_version;
    std::uint64_t created = 0;                // seconds since 1970
    std::uint64_t modified = 0;               // seconds since 1970
    std::map<std::string, PartInfo> parts;    // by name, compared byte by byte
    std::map<std::string, ChunkInfo> chunks;  // by the id's 64 hexadecimal digits
    std::optional<std::string> thumbnail;
    layout::model::Extra extra;
    friend bool operator==(const PackageManifest&, const PackageManifest&) = default;
};

inline constexpr std::string_view package_format = "quirel";
inline constexpr std::string_view app_version = "1.2.1";
// The format version this program writes and reads.
inline constexpr std::uint32_t format_version = 2;

base::json::Value manifest_to_json(const PackageManifest& manifest);

// Compact, as the autosave journal keeps it; appended to `out`.
void write_manifest_json(const PackageManifest& manifest, std::string& out);

// "manifest.json" of a document file: two spaces a level, no line break after the final brace.
std::string write_manifest_pretty(const PackageManifest& manifest);

}  // namespace doc_format

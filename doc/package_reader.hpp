#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doc/package_contents.hpp"
#include "doc/package_limits.hpp"
#include "doc/project_file_error.hpp"
#include "doc_format/manifest.hpp"

namespace doc {

// The entries of a container by their role, not yet checked against each other.
struct UnpackedPackage {
    using Bytes = std::vector<std::uint8_t>;
    std::optional<Bytes> mimetype;
    std::optional<Bytes> manifest;
    std::optional<Bytes> document;
    std::optional<Bytes> thumbnail;
    std::map<std::string, Bytes> parts;
    doc_format::ChunkMap chunks;  // a second entry with the same id replaces the first
    std::map<std::string, Bytes> others;
};

struct VerifiedPackage {
    PackageContents contents;
    doc_format::PackageManifest manifest;  // as read
    bool upgraded = false;                 // the content was upgraded from format 1
};

// Reads the container within the limits, then verifies it with the mimetype check on.
std::expected<VerifiedPackage, ProjectFileError> unpack_package(std::span<const std::byte> file,
                                                                const PackageLimits& limits);
std::expected<VerifiedPackage, ProjectFileError> unpack_package_file(const std::filesystem::path& path,
                                                                     const PackageLimits& limits);

// Checks that the entries make a document of this program, every chunk against its id.
std::expected<VerifiedPackage, ProjectFileError> verify_package(UnpackedPackage unpacked,
                                                                bool check_mimetype);

}  // namespace doc

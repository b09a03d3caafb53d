#pragma once

#include <cstdint>
#include <expected>

#include "doc/package_contents.hpp"
#include "doc/project_file_error.hpp"
#include "doc_format/manifest.hpp"

namespace doc {

// The manifest for these contents, saved at `now` (seconds since 1970).
std::expected<doc_format::PackageManifest, ProjectFileError> build_package_manifest(
    const PackageContents& contents, std::uint64_t now);

}  // namespace doc

#pragma once

#include <cstdint>
#include <expected>

#include "archive/zip_writer.hpp"
#include "doc/package_contents.hpp"
#include "doc/project_file_error.hpp"

namespace doc {

inline constexpr std::string_view mimetype_text = "application/x-suite-quirel+zip";

// The whole container for these contents, saved at `now`, into `sink`: the fixed entries in their order,
// then the central directory. Nothing is flushed to the storage device here.
std::expected<void, ProjectFileError> write_package_container(archive::Sink& sink,
                                                              const PackageContents& contents,
                                                              std::uint64_t now);

}  // namespace doc

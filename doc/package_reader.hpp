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

#include "base/regular_file.hpp"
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

// How "document.json" leaves the verifier: parsed into `contents.document`, or as its bytes in
// `document_text` for a reader that parses as it goes and never holds the whole tree. A format-1 file is
// parsed either way, since its upgrade works on the tree.
enum class DocumentForm : std::uint8_t { Tree, Text };

struct VerifiedPackage {
    PackageContents contents;
    std::optional<std::vector<std::uint8_t>> document_text;  // with DocumentForm::Text, unless upgraded
    doc_format::PackageManifest manifest;                    // as read
    bool upgraded = false;                                   // the content was upgraded from format 1
};

// Reads the container within the limits, then verifies it with the mimetype check on.
std::expected<VerifiedPackage, ProjectFileError> unpack_package(std::span<const std::byte> file,
                                                                const PackageLimits& limits);
// Opens the file without waiting (a FIFO or device is refused as `Io` "not a regular file"); a file that
// cannot be opened is `Io` with the system's message.
std::expected<VerifiedPackage, ProjectFileError> unpack_package_file(const std::filesystem::path& path,
                                                                     const PackageLimits& limits,
                                                                     DocumentForm form = DocumentForm::Tree);

// The same for a file the caller opened; `name` names it in error texts. Read with pread, so a file cut
// short meanwhile fails to read instead of faulting.
std::expected<VerifiedPackage, ProjectFileError> unpack_package_opened(
    base::RegularFile file, std::string name, const PackageLimits& limits,
    DocumentForm form = DocumentForm::Tree);

// Checks that the entries make a document of this program, every chunk against its id.
std::expected<VerifiedPackage, ProjectFileError> verify_package(UnpackedPackage unpacked, bool check_mimetype,
                                                                DocumentForm form = DocumentForm::Tree);

}  // namespace doc

#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "doc/autosave.hpp"
#include "doc/open_error.hpp"
#include "doc/package_reader.hpp"
#include "doc_format/document_state.hpp"
#include "doc_format/package_info.hpp"

namespace quirel_app::document {

// A session whose one step, "Opened", holds `state`; saved at that step when `saved`, else never saved.
doc::DocumentSession new_document_session(doc_format::DocumentState state,
                                          std::optional<std::filesystem::path> path, std::string display_name,
                                          doc_format::PackageInfo package, bool saved, bool imported);

// What a verified file's manifest recorded, kept for the next save.
doc_format::PackageInfo package_info(const doc::PackageContents& contents);

// Reads the verified package's content into a session saved at its first step. Content that does not
// hold together is logged and refused as `Damaged`.
std::expected<doc::DocumentSession, doc::OpenErrorKind> check_document_integrity(
    doc::VerifiedPackage package, std::optional<std::filesystem::path> path, std::string display_name);

}  // namespace quirel_app::document
